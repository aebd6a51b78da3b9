// The search box searching the files' contents: the switch beside the box, the lines found in
// the collection's images, and a line opened in the view it was found in with the find bar on it.
#include "shell/contents_search.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>

#include "shell/collection_pane.h"
#include "shell/find_bar.h"
#include "support/image_builder.h"
#include "window_harness.h"

using namespace varnello;
using namespace varnello::viewer;
using varnello::test::ImageBuilder;
using varnello::test::WindowHarness;
namespace fs = std::filesystem;
using namespace std::string_view_literals;

namespace {

void WriteImage(const fs::path& path, ImageBuilder& disk) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(disk.bytes().data()),
               static_cast<std::streamsize>(disk.bytes().size()));
}

// game.d64: row 0 a loader with no hit, row 1 10 PRINT "HIGH SCORE"; notes.d64: a SEQ file of
// PETSCII lines.
QString HighScoreFolder() {
    const fs::path root = test::TempFolder();
    ImageBuilder game = ImageBuilder::D64("GAME", "AB");
    game.WriteChain({{17, 0}}, test::Bytes("\x01\x08\x00\x00"sv));
    game.SetEntry(1, 0, {.first = {17, 0}, .name = "LOADER"});
    game.WriteChain({{17, 1}}, test::Bytes("\x01\x08\x14\x08\x0A\x00\x99\x20\x22"
                                           "HIGH SCORE\"\0\0\0"sv));
    game.SetEntry(1, 1, {.first = {17, 1}, .name = "SCORES"});
    WriteImage(root / "game.d64", game);
    ImageBuilder notes = ImageBuilder::D64("NOTES", "CD");
    notes.WriteChain({{17, 0}}, test::Bytes("HELLO\rHIGH SCORE: 100\r"));
    notes.SetEntry(1, 0, {.type = 0x81, .first = {17, 0}, .name = "TABLE"});
    WriteImage(root / "notes.d64", notes);
    return QString::fromStdString(root.string());
}

QStringList HitRows(QTreeWidget* hits) {
    QStringList rows;
    for (int i = 0; i < hits->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = hits->topLevelItem(i);
        rows << QStringList{item->text(0), item->text(1), item->text(2), item->text(3),
                            item->text(4)}
                    .join(" | ");
    }
    return rows;
}

}  // namespace

class ContentsSearchTest : public QObject {
    Q_OBJECT

  private slots:
    void contentsHitsOpenInTheirViewWithTheLineFound() {
        WindowHarness w;
        w->resize(1024, 600);
        w->OpenFolder(HighScoreFolder());
        shell::SearchKindSwitch* kind = w->searchKind();
        QVERIFY(kind->namesButton()->isChecked());
        QCOMPARE(kind->contentsButton()->accessibleName(), "Search file contents");
        kind->contentsButton()->click();
        QVERIFY(kind->contents());

        auto* box = static_cast<QLineEdit*>(w.control(IDC_SEARCH));
        box->setFocus();
        QTest::keyClicks(box, "high score");
        QTest::keyClick(box, Qt::Key_Return);
        shell::CollectionPane* pane = w->collectionPane();
        QTRY_VERIFY(!pane->Searching());
        QTreeWidget* hits = pane->contentHits();
        QVERIFY(hits->isVisible());
        QVERIFY(!pane->hits()->isVisible());
        // The keyword shows in the lower-case set; the screen codes show the bytes as capitals.
        QCOMPARE(HitRows(hits), QStringList({
                                    "game.d64 | 1 | basic | 1 | 10 print \"high score\"",
                                    "game.d64 | 1 | petscii | 1 | ..... \"high score\"...",
                                    "game.d64 | 1 | scrcode | 1 | thj@y \"HIGH SCORE\"@@@",
                                    "notes.d64 | 0 | petscii | 2 | high score: 100",
                                    "notes.d64 | 0 | scrcode | 1 | HELLOmHIGH SCORE: 100m",
                                }));
        QCOMPARE(pane->status()->text(), "5 lines for \"high score\" in 2 images");
        // The line's text takes the width the other columns leave: nothing to scroll sideways.
        QApplication::processEvents();
        QVERIFY(hits->header()->length() <= hits->viewport()->width());
        for (const int column : {0, 1, 2, 3}) {
            QVERIFY(hits->columnWidth(4) > hits->columnWidth(column));
        }

        // Enter on the BASIC line: its row, the BASIC view, the line found by the find bar.
        hits->setFocus();
        hits->setCurrentItem(hits->topLevelItem(0));
        QTest::keyClick(hits, Qt::Key_Return);
        QCOMPARE(w->windowTitle(), "Varnello - GAME.D64");
        QCOMPARE(w.list()->item(w.list()->currentRow(), 1)->text(), "scores");
        QVERIFY(static_cast<QRadioButton*>(w.control(IDC_VIEW_BASIC))->isChecked());
        QCOMPARE(w.VisibleView(), IDC_BROWSER);
        shell::FindBar* find = w->findBar();
        QVERIFY(find->isVisible());
        QCOMPARE(find->field()->text(), "10 print \"high score\"");
        QTRY_COMPARE(find->MatchCount(), 1);
        QCOMPARE(find->CurrentMatch(), 0);

        // A line of the other image opens that image in the screen-code view.
        QTest::mouseClick(hits->viewport(), Qt::LeftButton, {},
                          hits->visualItemRect(hits->topLevelItem(4)).center());
        QCOMPARE(w->windowTitle(), "Varnello - NOTES.D64");
        QCOMPARE(w.list()->item(w.list()->currentRow(), 1)->text(), "table");
        QCOMPARE(w.VisibleView(), IDC_SCRCODE_TEXT);
        QCOMPARE(find->field()->text(), "HELLOmHIGH SCORE: 100m");
        QTRY_COMPARE(find->MatchCount(), 1);

        // Names again: today's name search, its own list.
        kind->namesButton()->click();
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, "table");
        QTest::keyClick(box, Qt::Key_Return);
        QTRY_VERIFY(!pane->Searching());
        QVERIFY(pane->hits()->isVisible());
        QCOMPARE(pane->hits()->topLevelItemCount(), 1);
    }

    void escapeCancelsAContentsSearch() {
        // Many links to one image make a collection that takes a while to search.
        const fs::path root = fs::path(HighScoreFolder().toStdString());
        for (int i = 0; i < 3000; ++i) {
            fs::create_hard_link(root / "game.d64", root / ("copy" + std::to_string(i) + ".d64"));
        }
        WindowHarness w;
        w->OpenFolder(QString::fromStdString(root.string()));
        w->searchKind()->contentsButton()->click();
        auto* box = static_cast<QLineEdit*>(w.control(IDC_SEARCH));
        box->setFocus();
        QTest::keyClicks(box, "high score");
        QTest::keyClick(box, Qt::Key_Return);
        shell::CollectionPane* pane = w->collectionPane();
        QVERIFY(pane->Searching());
        QTest::keyClick(box, Qt::Key_Escape);
        QVERIFY(!pane->Searching());
        QVERIFY2(pane->status()->text().startsWith("Search cancelled: "),
                 qPrintable(pane->status()->text()));
        QVERIFY(pane->contentHits()->isVisible());
    }
};

int RunContentsSearchTests(int argc, char** argv) {
    ContentsSearchTest tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "contents_search_test.moc"
