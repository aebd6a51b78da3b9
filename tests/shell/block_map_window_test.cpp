// View > Block Map: a tool window that follows the image open and the row selected, with a
// tooltip for the block under the pointer.
#include "shell/block_map_window.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTest>

#include "window_harness.h"

using namespace varnello;
using namespace varnello::viewer;
using varnello::test::kDemoImage;
using varnello::test::WindowHarness;

class BlockMapWindowTest : public QObject {
    Q_OBJECT

  private:
    // The tooltips of the view, scanning it a few pixels apart.
    static QStringList ToolTips(const shell::BlockMapView& view) {
        QStringList tips;
        for (int y = 0; y < view.height(); y += 2) {
            for (int x = 0; x < view.width(); x += 2) {
                const QString tip = view.ToolTipAt(QPoint(x, y));
                if (!tip.isEmpty() && (tips.isEmpty() || tips.back() != tip) && !tips.contains(tip))
                    tips << tip;
            }
        }
        return tips;
    }

  private slots:
    void followsTheImageAndTheSelection() {
        WindowHarness w;
        QAction* item = w->menuAction(ID_VIEW_BLOCK_MAP);
        QVERIFY(item);
        QCOMPARE(item->text(), "&Block Map");
        QCOMPARE(qobject_cast<QMenu*>(item->parent())->title(), "&View");
        item->trigger();
        shell::BlockMapWindow* map = w->blockMap();
        QVERIFY(map && map->isVisible());
        QCOMPARE(map->summary(), "No disk open");

        w.Drop({kDemoImage});
        QApplication::processEvents();
        QVERIFY(map->summary().startsWith("683 blocks on 35 tracks: "));
        QCOMPARE(map->view()->map().selectedBlocks, 0);

        w.ClickRow(1);
        QApplication::processEvents();
        const viewer::BlockMap& shown = map->view()->map();
        QVERIFY(shown.selectedBlocks > 0);
        const QString name = w.list()->item(1, kColumnFileName)->text();
        QVERIFY(map->summary().endsWith(
            QString("; \"%1\": %2 blocks").arg(name).arg(shown.selectedBlocks)));
        // Every block of the file has a tooltip naming it and its place in the chain.
        const QStringList tips = ToolTips(*map->view());
        for (int block = 1; block <= shown.selectedBlocks; ++block) {
            const QString place =
                QString("\"%1\", block %2 of %3").arg(name).arg(block).arg(shown.selectedBlocks);
            QVERIFY2(std::any_of(tips.begin(), tips.end(),
                                 [&](const QString& tip) { return tip.contains(place); }),
                     qPrintable(place));
        }
        QVERIFY(tips.contains("Track 18, sector 0: used, disk header"));

        // Sorting clears the selection; closing the image clears the map.
        w.ClickHeader(kColumnFileName);
        QApplication::processEvents();
        QCOMPARE(map->view()->map().selectedBlocks, 0);
        w->menuAction(ID_FILE_CLOSE)->trigger();
        QApplication::processEvents();
        QCOMPARE(map->summary(), "No disk open");
        QVERIFY(ToolTips(*map->view()).isEmpty());
    }
};

int RunBlockMapWindowTests(int argc, char** argv) {
    BlockMapWindowTest tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "block_map_window_test.moc"
