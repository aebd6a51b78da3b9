// The collection pane: a folder's tree filled as it is expanded, images opened from it, and the
// search box searching the collection (or the open image) on a thread of its own.
#include <QLabel>
#include <QLineEdit>
#include <QTreeView>
#include <QTreeWidget>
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
