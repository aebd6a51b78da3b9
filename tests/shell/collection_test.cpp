// The collection pane: a folder's tree filled as it is expanded, images opened from it, and the
// search box searching the collection (or the open image) on a thread of its own.
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QTreeView>
#include <QTreeWidget>
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "shell/collection_model.h"
#include "shell/collection_pane.h"
#include "support/cli_runner.h"
#include "support/image_builder.h"
#include "window_harness.h"

using namespace varnello;
using namespace varnello::viewer;
using varnello::test::ImageBuilder;
using varnello::test::kDemoImage;
using varnello::test::WindowHarness;
namespace fs = std::filesystem;

namespace {

void WriteImage(const fs::path& path, ImageBuilder disk) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(disk.bytes().data()),
               static_cast<std::streamsize>(disk.bytes().size()));
}

// A disk named `diskName` with the named programs, one block each, in directory order.
ImageBuilder DiskWith(std::string_view diskName, std::vector<std::string_view> names) {
    ImageBuilder disk = ImageBuilder::D64(diskName, "AB");
    for (size_t i = 0; i < names.size(); ++i) {
        const test::Block block{17, static_cast<int>(i)};
        disk.WriteChain({block}, test::Bytes("\x01\x08"
                                             "data"));
        disk.SetEntry(1, static_cast<int>(i), {.first = block, .name = names[i]});
    }
    return disk;
}

// top.d64, notes.txt (not an image), Sub/inner.d64, Sub/deeper/last.d64, a/first.d64.
QString SmallCollection() {
    const fs::path root = test::TempFolder();
    WriteImage(root / "top.d64", DiskWith("TOP DISK", {"GAME", "LOADER", "MY GAME"}));
    WriteImage(root / "notes.txt", DiskWith("NOTES", {"GAME"}));
    WriteImage(root / "Sub/inner.d64", DiskWith("INNER", {"INTRO", "GAME 2"}));
    WriteImage(root / "Sub/deeper/last.d64", DiskWith("LAST", {"THE END GAME"}));
    WriteImage(root / "a/first.d64", DiskWith("FIRST", {"NOTHING"}));
    return QString::fromStdString(root.string());
}

QStringList Children(QAbstractItemModel* model, const QModelIndex& parent, int column = 0) {
    QStringList texts;
    for (int row = 0; row < model->rowCount(parent); ++row) {
        texts << model->index(row, column, parent).data().toString();
    }
    return texts;
}

QModelIndex Child(QAbstractItemModel* model, const QModelIndex& parent, const QString& name) {
    for (int row = 0; row < model->rowCount(parent); ++row) {
        if (model->index(row, 0, parent).data().toString() == name)
            return model->index(row, 0, parent);
    }
    return {};
}

// Types `text` into the search box and presses Enter there.
void SearchFor(WindowHarness& w, const QString& text) {
    auto* box = static_cast<QLineEdit*>(w.control(IDC_SEARCH));
    box->setFocus();
    box->clear();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

// Makes the pane as wide as the splitter lets it, the window widening where needed, as a drag of
// the splitter's handle does.
void SetPaneWidth(WindowHarness& w, int width) {
    auto* splitter = qobject_cast<QSplitter*>(w->collectionPane()->parentWidget());
    const int rest = splitter->widget(1)->minimumSizeHint().width();
    if (splitter->width() < width + rest + splitter->handleWidth())
        w->resize(w->width() + width + rest - splitter->width() + splitter->handleWidth(),
                  w->height());
    splitter->setSizes({width, splitter->width() - width - splitter->handleWidth()});
    QApplication::processEvents();
}

// Widens or narrows the pane until `view`'s viewport is `width` pixels wide.
void SetViewportWidth(WindowHarness& w, QAbstractItemView* view, int width) {
    for (int tries = 0; tries < 3 && view->viewport()->width() != width; ++tries) {
        SetPaneWidth(w, w->collectionPane()->width() + width - view->viewport()->width());
    }
    QCOMPARE(view->viewport()->width(), width);
}

// The width a column's texts and title need.
int ContentWidth(QTreeView* view, int column) {
    return std::max(view->header()->sectionSizeHint(column),
                    static_cast<QAbstractItemView*>(view)->sizeHintForColumn(column));
}

// Every column lies inside the view: nothing to scroll sideways.
bool ColumnsInSight(QTreeView* view) {
    return view->header()->length() <= view->viewport()->width();
}

}  // namespace

class CollectionTest : public QObject {
    Q_OBJECT

  private slots:
    void paneFillsAsFoldersOpenAndOpensImages() {
        WindowHarness w;
        shell::CollectionPane* pane = w->collectionPane();
        QVERIFY(!pane->isVisible());
        const QString folder = SmallCollection();
        w->OpenDroppedFiles({folder.toStdString()});  // as `varnello FOLDER` and a drop do
        QVERIFY(pane->isVisible());
        QVERIFY(w.control(IDC_SEARCH)->isEnabled());

        shell::CollectionModel* model = pane->model();
        const QModelIndex root = model->index(0, 0);
        // Folders first, then images, by name whatever the case; other files are left out.
        QCOMPARE(Children(model, root), QStringList({"a", "Sub", "top.d64"}));
        const QModelIndex sub = Child(model, root, "Sub");
        QVERIFY(model->hasChildren(sub));
        QCOMPARE(model->rowCount(sub), 0);  // not listed before it is opened
        pane->tree()->expand(sub);
        QCOMPARE(Children(model, sub), QStringList({"deeper", "inner.d64"}));
        QCOMPARE(model->rowCount(Child(model, sub, "deeper")), 0);
        // Disk names arrive from the reading thread.
        QTRY_COMPARE(Children(model, root, 1), QStringList({"", "", "TOP DISK"}));
        QTRY_COMPARE(Children(model, sub, 1), QStringList({"", "INNER"}));

        // A click opens an image as a drop would; Enter on the current image too.
        const QModelIndex top = Child(model, root, "top.d64");
        pane->tree()->scrollTo(top);
        QTest::mouseClick(pane->tree()->viewport(), Qt::LeftButton, {},
                          pane->tree()->visualRect(top).center());
        QCOMPARE(w.Column(1), QStringList({"game", "loader", "my game"}));
        QCOMPARE(w->windowTitle(), "Varnello - TOP.D64");
        pane->tree()->setFocus();
        pane->tree()->setCurrentIndex(Child(model, sub, "inner.d64"));
        QTest::keyClick(pane->tree(), Qt::Key_Return);
        QCOMPARE(w.Column(1), QStringList({"intro", "game 2"}));
        // Type-ahead moves to the first name that starts with the keys typed.
        pane->tree()->setCurrentIndex(root);
        QTest::keyClicks(pane->tree(), "to");
        QCOMPARE(pane->tree()->currentIndex().data().toString(), "top.d64");
        QVERIFY(w.messages.empty());
    }

    // Numbered folders and images in the order of their numbers, as ls lists them.
    void numberedNamesAreInNaturalOrder() {
        const fs::path root = test::TempFolder();
        for (const char* image : {"d10/x.d64", "d2/x.d64", "D1/x.d64", "10.d64", "9.d64",
                                  "disk2.d64", "Disk10.d64", "disk1.d64"}) {
            WriteImage(root / image, DiskWith("NUMBERED", {"ONE"}));
        }
        WindowHarness w;
        w->OpenFolder(QString::fromStdString(root.string()));
        shell::CollectionModel* model = w->collectionPane()->model();
        QCOMPARE(Children(model, model->index(0, 0)),
                 QStringList({"D1", "d2", "d10", "9.d64", "10.d64", "disk1.d64", "disk2.d64",
                              "Disk10.d64"}));
    }

    // Row, type and blocks stay whole and in sight in a narrow pane; the image's path gives way
    // first, cut in the middle, whole in its tip. A wide pane shows every text whole.
    void hitColumnsFitThePane() {
        const fs::path root = test::TempFolder();
        const std::string image = "libsidplayfp_VICE-testprogs__a-long-name-of-a-test-disk.d64";
        WriteImage(root / "VICE-testprogs" / image, DiskWith("LONG", {"A LONGER GAME", "GAME"}));
        WindowHarness w;
        w->OpenFolder(QString::fromStdString(root.string()));
        shell::CollectionPane* pane = w->collectionPane();
        SearchFor(w, "game");
        QTRY_VERIFY(!pane->Searching());
        QTreeWidget* hits = pane->hits();
        QCOMPARE(hits->topLevelItemCount(), 2);
        QCOMPARE(hits->textElideMode(), Qt::ElideMiddle);
        const QTreeWidgetItem* hit = hits->topLevelItem(0);
        QCOMPARE(hit->toolTip(0),
                 QString::fromStdString((root / "VICE-testprogs" / image).string()));
        QCOMPARE(hit->toolTip(2), "a longer game");

        enum { Image, Row, Name, Type, Blocks };
        SetPaneWidth(w, 1000);
        QTRY_COMPARE(hits->header()->length(), hits->viewport()->width());
        for (int column = Image; column <= Blocks; ++column) {
            QVERIFY2(hits->columnWidth(column) >= ContentWidth(hits, column),
                     qPrintable(QString::number(column)));
        }

        // Too narrow for the image's path: it alone gives way.
        const int fixed = ContentWidth(hits, Row) + ContentWidth(hits, Name) +
                          ContentWidth(hits, Type) + ContentWidth(hits, Blocks);
        SetViewportWidth(w, hits, fixed + ContentWidth(hits, Image) / 2);
        QTRY_VERIFY(ColumnsInSight(hits));
        QCOMPARE(hits->columnWidth(Image), ContentWidth(hits, Image) / 2);
        for (int column = Row; column <= Blocks; ++column) {
            QCOMPARE(hits->columnWidth(column), ContentWidth(hits, column));
        }

        // Narrower still: the name gives way after the image, row, type and blocks never.
        SetViewportWidth(w, hits, fixed);
        QTRY_VERIFY(hits->columnWidth(Name) < ContentWidth(hits, Name));
        QVERIFY(hits->columnWidth(Image) >= hits->header()->sectionSizeHint(Image));
        QCOMPARE(hits->columnWidth(Blocks), ContentWidth(hits, Blocks));
        QCOMPARE(hits->columnWidth(Type), ContentWidth(hits, Type));
    }

    // The tree's names are whole where the pane has room, else cut in the middle with the whole
    // name as the tip; the disk name gives way before the image's name.
    void treeColumnsFitThePane() {
        const fs::path root = test::TempFolder();
        const QString name = "libsidplayfp_VICE-testprogs__a-long-name-of-a-test-disk.d64";
        WriteImage(root / name.toStdString(), DiskWith("A LONG DISK NAME", {"GAME"}));
        WindowHarness w;
        w->OpenFolder(QString::fromStdString(root.string()));
        QTreeView* tree = w->collectionPane()->tree();
        shell::CollectionModel* model = w->collectionPane()->model();
        QTRY_COMPARE(Children(model, model->index(0, 0), 1), QStringList({"A LONG DISK NAME"}));
        const QModelIndex image = model->index(0, 0, model->index(0, 0));
        QCOMPARE(tree->textElideMode(), Qt::ElideMiddle);
        QCOMPARE(image.data(Qt::ToolTipRole).toString(), name);
        QCOMPARE(image.siblingAtColumn(1).data(Qt::ToolTipRole).toString(), "A LONG DISK NAME");

        SetPaneWidth(w, 1000);
        QTRY_COMPARE(tree->header()->length(), tree->viewport()->width());
        QVERIFY(tree->columnWidth(0) >= ContentWidth(tree, 0));
        QCOMPARE(tree->columnWidth(1), ContentWidth(tree, 1));

        SetViewportWidth(w, tree, ContentWidth(tree, 0) + ContentWidth(tree, 1) - 20);
        QTRY_VERIFY(ColumnsInSight(tree));
        QCOMPARE(tree->columnWidth(0), ContentWidth(tree, 0));
        QCOMPARE(tree->columnWidth(1), ContentWidth(tree, 1) - 20);

        // A column the user sized keeps its width until the pane is filled anew.
        tree->header()->resizeSection(0, 90);
        SetPaneWidth(w, 600);
        QApplication::processEvents();
        QCOMPARE(tree->columnWidth(0), 90);
        w->OpenFolder(QString::fromStdString(root.string()));
        QTRY_VERIFY(tree->columnWidth(0) >= ContentWidth(tree, 0));
    }

    // Once the user has sized the pane, showing hits, going back, opening a folder again and
    // hiding and showing the pane keep that width; a long path does not widen it.
    void paneKeepsTheWidthItWasGiven() {
        const fs::path root = fs::path(test::TempFolder()) /
                              "a-folder-with-a-long-name-and-no-spaces-for-the-status-line-to-"
                              "break-it-at-anywhere-at-all";
        WriteImage(root / "top.d64", DiskWith("TOP DISK", {"GAME"}));
        const QString folder = QString::fromStdString(root.string());
        WindowHarness w;
        shell::CollectionPane* pane = w->collectionPane();
        w->OpenFolder(folder);
        SetPaneWidth(w, 200);
        QCOMPARE(pane->width(), 200);
        const auto keeps = [&](const char* step) {
            QApplication::processEvents();
            QVERIFY2(pane->width() == 200,
                     qPrintable(QString("%1: %2").arg(step).arg(pane->width())));
        };
        SearchFor(w, "game");
        QTRY_VERIFY(!pane->Searching());
        keeps("hits shown");
        QTest::mouseClick(pane->findChild<QPushButton*>(), Qt::LeftButton);
        keeps("back to the folder");
        w->OpenFolder(folder);
        keeps("folder opened again");

        // Without a collection the pane opens for the open image's hits and closes again.
        WindowHarness image;
        pane = image->collectionPane();
        image.Drop({kDemoImage});
        SearchFor(image, "re");
        SetPaneWidth(image, 200);
        QCOMPARE(pane->width(), 200);
        QTest::mouseClick(pane->findChild<QPushButton*>(), Qt::LeftButton);
        QVERIFY(!pane->isVisible());
        SearchFor(image, "re");
        QVERIFY(pane->isVisible());
        keeps("shown again");
    }

    void folderDroppedOnTheWindowOpensTheCollection() {
        WindowHarness w;
        const QString folder = SmallCollection();
        w.Drop({folder});
        QVERIFY(w->collectionPane()->isVisible());
        QCOMPARE(w->collectionPane()->folder(), folder);
        QCOMPARE(w.list()->rowCount(), 0);
    }

    // The hits are the rows `varnello-cli ls --name` lists for the same folder; plain text
    // stands for a pattern with a star at each end.
    void searchFindsWhatLsLists_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::newRow("plain text") << "game"
                                    << "*game*";
        QTest::newRow("wildcards") << "GAME*"
                                   << "GAME*";
        QTest::newRow("one character") << "?n*"
                                       << "?n*";
        QTest::newRow("nothing") << "zzz"
                                 << "*zzz*";
    }

    void searchFindsWhatLsLists() {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        WindowHarness w;
        const QString folder = SmallCollection();
        w->OpenFolder(folder);
        SearchFor(w, text);
        shell::CollectionPane* pane = w->collectionPane();
        QTRY_VERIFY(!pane->Searching());
        QStringList shown;
        for (const SearchHit& hit : pane->shownHits()) {
            shown << QString::fromStdString(hit.image + "\t" + std::to_string(hit.row) + "\t" +
                                            hit.name);
        }
        const test::ProcessResult ls =
            test::RunCli({"ls", "--yes", "--name", pattern.toStdString(), folder.toStdString()});
        QCOMPARE(ls.status, 0);
        QStringList listed;
        for (const std::string& line : test::Lines(ls.out)) {
            const QStringList fields = QString::fromStdString(line).split('\t');
            listed << fields[0] + "\t" + fields[1] + "\t" + fields[3];
        }
        QCOMPARE(shown, listed);
        QCOMPARE(pane->hits()->topLevelItemCount(), listed.size());
        QVERIFY2(pane->status()->text().startsWith(QString("%1 file").arg(listed.size())),
                 qPrintable(pane->status()->text()));
    }

    void choosingAHitOpensItsImageAtItsRow() {
        WindowHarness w;
        const QString folder = SmallCollection();
        w->OpenFolder(folder);
        SearchFor(w, "game");
        shell::CollectionPane* pane = w->collectionPane();
        QTRY_VERIFY(!pane->Searching());
        // Sub/deeper/last.d64 row 0, Sub/inner.d64 row 1, top.d64 rows 0 and 2.
        QCOMPARE(pane->hits()->topLevelItemCount(), 4);
        QTreeWidgetItem* item = pane->hits()->topLevelItem(3);
        QCOMPARE(item->text(0), "top.d64");
        QCOMPARE(item->text(2), "my game");
        QTest::mouseClick(pane->hits()->viewport(), Qt::LeftButton, {},
                          pane->hits()->visualItemRect(item).center());
        QCOMPARE(w->windowTitle(), "Varnello - TOP.D64");
        QCOMPARE(w.list()->currentRow(), 2);
        QCOMPARE(w.list()->item(2, 1)->text(), "my game");

        // Another hit in the same image, chosen with Enter.
        pane->hits()->setFocus();
        pane->hits()->setCurrentItem(pane->hits()->topLevelItem(2));
        QTest::keyClick(pane->hits(), Qt::Key_Return);
        QCOMPARE(w.list()->item(w.list()->currentRow(), 1)->text(), "game");

        // Back to the tree.
        QTest::mouseClick(pane->findChild<QPushButton*>(), Qt::LeftButton);
        QVERIFY(pane->tree()->isVisible());
        QVERIFY(!pane->hits()->isVisible());
    }

    void escapeCancelsASearch() {
        // Thousands of links to one image make a collection that takes a while to search.
        const fs::path root = test::TempFolder();
        WriteImage(root / "0.d64", DiskWith("BIG", {"GAME", "OTHER"}));
        constexpr int kImages = 4000;
        for (int i = 0; i < 40; ++i) {
            fs::create_directories(root / std::to_string(i));
        }
        for (int i = 1; i < kImages; ++i) {
            fs::create_hard_link(
                root / "0.d64", root / (std::to_string(i % 40) + "/" + std::to_string(i) + ".d64"));
        }
        WindowHarness w;
        w->OpenFolder(QString::fromStdString(root.string()));
        shell::CollectionPane* pane = w->collectionPane();
        SearchFor(w, "game");
        QVERIFY(pane->Searching());
        QTest::keyClick(w.control(IDC_SEARCH), Qt::Key_Escape);
        QVERIFY(!pane->Searching());
        QVERIFY2(pane->status()->text().startsWith("Search cancelled: "),
                 qPrintable(pane->status()->text()));
        QVERIFY(static_cast<int>(pane->shownHits().size()) < kImages);
        QVERIFY(pane->hits()->isVisible());

        // Searched to the end, every image has its hit.
        SearchFor(w, "game");
        QTRY_VERIFY_WITH_TIMEOUT(!pane->Searching(), 20000);
        QCOMPARE(static_cast<int>(pane->shownHits().size()), kImages);
        QCOMPARE(pane->status()->text(),
                 QString("%1 files for \"game\" in %1 images").arg(kImages));
    }

    void withoutACollectionTheOpenImageIsSearched() {
        WindowHarness w;
        QVERIFY(!w.control(IDC_SEARCH)->isEnabled());
        w.Drop({kDemoImage});
        QVERIFY(w.control(IDC_SEARCH)->isEnabled());
        SearchFor(w, "re");
        shell::CollectionPane* pane = w->collectionPane();
        QVERIFY(pane->isVisible());
        QApplication::processEvents();                   // the pane is laid out
        QCOMPARE(pane->hits()->topLevelItemCount(), 2);  // readme, screen
        QCOMPARE(pane->hits()->topLevelItem(1)->text(2), "screen");
        QTest::mouseClick(pane->hits()->viewport(), Qt::LeftButton, {},
                          pane->hits()->visualItemRect(pane->hits()->topLevelItem(1)).center());
        QCOMPARE(w.list()->currentRow(), 3);
        QCOMPARE(w.VisibleView(), IDC_SCRCODE_TEXT);
        // Close hides the pane again; closing the image disables the box.
        QTest::mouseClick(pane->findChild<QPushButton*>(), Qt::LeftButton);
        QVERIFY(!pane->isVisible());
        w->menuAction(ID_FILE_CLOSE)->trigger();
        QVERIFY(!w.control(IDC_SEARCH)->isEnabled());
    }
};

int RunCollectionTests(int argc, char** argv) {
    CollectionTest tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "collection_test.moc"
