// Image > Check Disk: the report's lines lead to the file or the block they name, and the block
// map outlines what the report names. The list's context menu finds a file's bytes across the
// open collection.
#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>

#include "shell/block_map_window.h"
#include "shell/check_report_window.h"
#include "shell/collection_pane.h"
#include "support/image_builder.h"
#include "window_harness.h"

using namespace varnello;
using namespace varnello::viewer;
using varnello::test::ImageBuilder;
using varnello::test::WindowHarness;
namespace fs = std::filesystem;

namespace {

// Marks a block used in a 1541 disk's map: its bit cleared, the track's count one less.
void Allocate(ImageBuilder& disk, int track, int sector) {
    uint8_t* entry = disk.BlockAt(18, 0) + 4 * track;
    entry[1 + sector / 8] &= static_cast<uint8_t>(~(1u << (sector % 8)));
    --entry[0];
}

void WriteImage(const fs::path& path, ImageBuilder disk) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(disk.bytes().data()),
               static_cast<std::streamsize>(disk.bytes().size()));
}

// A disk with the named files, one block each, in directory order, all used in the map.
ImageBuilder DiskWith(std::vector<std::pair<std::string_view, std::string_view>> files) {
    ImageBuilder disk = ImageBuilder::D64("FILES", "AB");
    for (size_t i = 0; i < files.size(); ++i) {
        const test::Block block{17, static_cast<int>(i)};
        disk.WriteChain({block}, test::Bytes(files[i].second));
        disk.SetEntry(1, static_cast<int>(i), {.first = block, .name = files[i].first});
        Allocate(disk, 17, static_cast<int>(i));
    }
    return disk;
}

// The texts of a list widget's lines.
QStringList Lines(const QListWidget& list) {
    QStringList lines;
    for (int i = 0; i < list.count(); ++i)
        lines << list.item(i)->text();
    return lines;
}

// The context menu's item named `text` as the menu offers it, triggered when `trigger`.
struct MenuChoice {
    QString text;
    bool trigger = true;
    bool shown = false;
    bool enabled = false;
};

}  // namespace

class CheckDiskWindowTest : public QObject {
    Q_OBJECT

  private:
    // Right-clicks row `row` and answers the context menu with `choice`.
    static void ChooseFromMenu(WindowHarness& w, int row, MenuChoice& choice) {
        w->menuHook = [&choice](QMenu& menu) {
            for (QAction* action : menu.actions()) {
                if (action->text() != choice.text)
                    continue;
                choice.shown = true;
                choice.enabled = action->isEnabled();
                if (choice.trigger && action->isEnabled())
                    action->trigger();
            }
        };
        w.ClickRow(row, Qt::RightButton);
        w->menuHook = nullptr;
    }

  private slots:
    void reportLinesLeadToTheirFileOrBlock() {
        // "b" is free in the map; 20/5 is used by nothing.
        ImageBuilder disk = DiskWith({{"A",
                                       "\x01\x08"
                                       "a"},
                                      {"B",
                                       "\x01\x08"
                                       "b"}});
        Allocate(disk, 20, 5);
        disk.BlockAt(18, 0)[4 * 17 + 1] |= 0x02;  // 17/1 free again
        ++disk.BlockAt(18, 0)[4 * 17];
        const std::string image = disk.Save("faults.d64");

        WindowHarness w;
        QAction* item = w->menuAction(ID_IMAGE_CHECK_DISK);
        QVERIFY(item);
        QCOMPARE(item->text(), "&Check Disk");
        QCOMPARE(qobject_cast<QMenu*>(item->parent())->title(), "&Image");
        QVERIFY(!item->isEnabled());
        w.Drop({QString::fromStdString(image)});
        QVERIFY(item->isEnabled());
        item->trigger();
        shell::CheckReportWindow* report = w->checkReport();
        QVERIFY(report && report->isVisible());
        QCOMPARE(Lines(*report->lines()),
                 QStringList({"track 17 sector 1 is free in the block map but used by \"b\"; a "
                              "repair would mark it used, so that nothing is written over it",
                              "track 20 sector 5 is used in the block map but nothing owns it; "
                              "a repair would mark it free"}));
        QCOMPARE(report->summary(), "2 findings");

        // The file's line selects its row; the block's line opens the map with it marked.
        report->lines()->setCurrentRow(0);
        QCOMPARE(w->ListSelectionMark(), 1);
        QCOMPARE(w->dialog().lastSelection(), 1);
        QVERIFY(!w->blockMap());
        report->lines()->setCurrentRow(1);
        shell::BlockMapWindow* map = w->blockMap();
        QVERIFY(map && map->isVisible());
        QVERIFY(map->view()->map().Cell(20, 5)->chosen);
        QVERIFY(map->view()->map().Cell(17, 1)->reported);
        QVERIFY(!map->view()->map().Cell(17, 0)->reported);

        // Closing the report takes its marks off the map; closing the image closes the report.
        report->close();
        QApplication::processEvents();
        QVERIFY(!map->view()->map().Cell(17, 1)->reported);
        item->trigger();
        QApplication::processEvents();
        QVERIFY(map->view()->map().Cell(17, 1)->reported);
        w->menuAction(ID_FILE_CLOSE)->trigger();
        QApplication::processEvents();
        QVERIFY(!report->isVisible());
        QVERIFY(!item->isEnabled());
    }

    void aCleanDiskSaysSoAndAnotherImageIsCheckedAgain() {
        const fs::path root = test::TempFolder();
        WriteImage(root / "clean.d64", DiskWith({{"A",
                                                  "\x01\x08"
                                                  "a"}}));
        ImageBuilder faulty = DiskWith({{"A",
                                         "\x01\x08"
                                         "a"}});
        Allocate(faulty, 20, 5);
        WriteImage(root / "faulty.d64", faulty);
        WindowHarness w;
        w.Drop({QString::fromStdString((root / "clean.d64").string())});
        w->menuAction(ID_IMAGE_CHECK_DISK)->trigger();
        QCOMPARE(w->checkReport()->lines()->count(), 0);
        QCOMPARE(w->checkReport()->summary(), "clean");
        w.Drop({QString::fromStdString((root / "faulty.d64").string())});
        QTRY_COMPARE(w->checkReport()->summary(), "1 finding");
    }

    void findThisFileListsEveryImageHoldingItsBytes() {
        const fs::path root = test::TempFolder();
        WriteImage(root / "a.d64",
                   DiskWith({{"GAME", "\x01\x08game"}, {"NOTES", "\x01\x08notes"}}));
        WriteImage(root / "sub/b.d64",
                   DiskWith({{"INTRO", "\x01\x08intro"}, {"COPY", "\x01\x08game"}}));
        WriteImage(root / "c.d64", DiskWith({{"GAME", "\x01\x08gamf"}}));
        ImageBuilder lost = DiskWith({{"GAME", "\x01\x08game"}});
        lost.SetEntry(1, 1, {.first = {40, 0}, .name = "LOST"});
        WriteImage(root / "lost.d64", lost);

        WindowHarness w;
        // Without a collection the right button opens Rename File, as it always did.
        w.Drop({QString::fromStdString((root / "a.d64").string())});
        MenuChoice find{"&Find This File in the Collection"};
        w.dialogHandler = [](QDialog& dialog) { dialog.reject(); };
        ChooseFromMenu(w, 0, find);
        QVERIFY(!find.shown);
        QCOMPARE(w.dialogs, std::vector<QString>({"Rename File"}));

        w->OpenFolder(QString::fromStdString(root.string()));
        w.Drop({QString::fromStdString((root / "a.d64").string())});
        MenuChoice rename{"&Rename File…"};
        ChooseFromMenu(w, 1, rename);
        QVERIFY(rename.shown);
        QCOMPARE(w.dialogs, std::vector<QString>({"Rename File", "Rename File"}));

        ChooseFromMenu(w, 0, find);
        QVERIFY(find.shown && find.enabled);
        shell::CollectionPane* pane = w->collectionPane();
        QTRY_VERIFY(!pane->Searching());
        QStringList hits;
        for (const SearchHit& hit : pane->shownHits()) {
            hits << QString::fromStdString(fs::relative(hit.image, root).string() + " " +
                                           std::to_string(hit.row) + " " + hit.name);
        }
        QCOMPARE(hits, QStringList({"a.d64 0 game", "lost.d64 0 game", "sub/b.d64 1 copy"}));
        QCOMPARE(pane->status()->text(), "3 files with the bytes of \"game\" in 4 images");

        // A hit opens its image at its row.
        pane->hits()->setCurrentItem(pane->hits()->topLevelItem(2));
        pane->ChooseCurrent();
        QCOMPARE(w->windowTitle(), "Varnello - B.D64");
        QCOMPARE(w->ListSelectionMark(), 1);

        // A row without bytes to compare offers the item greyed.
        w.Drop({QString::fromStdString((root / "lost.d64").string())});
        MenuChoice greyed{"&Find This File in the Collection", false};
        ChooseFromMenu(w, 1, greyed);
        QVERIFY(greyed.shown && !greyed.enabled);
    }
};

int RunCheckDiskWindowTests(int argc, char** argv) {
    CheckDiskWindowTest tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "check_disk_window_test.moc"
