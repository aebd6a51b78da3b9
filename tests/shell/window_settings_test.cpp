// The main window keeps its size, place, dividers and list columns between runs.
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QSettings>
#include <QSplitter>
#include <QTableWidget>
#include <QTest>
#include <memory>

#include "shell/block_map_window.h"
#include "shell/collection_pane.h"
#include "shell/main_window.h"

using namespace varnello;

class WindowSettingsTest : public QObject {
    Q_OBJECT

  private:
    static QString SettingsFile() {
        return qEnvironmentVariable("XDG_DATA_HOME") + "/Varnello/window-settings.ini";
    }

    static std::unique_ptr<shell::MainWindow> Open(const QRect& area) {
        auto window = std::make_unique<shell::MainWindow>(viewer::DialogOptions{});
        window->availableArea = area;
        window->keepsSettings = true;
        window->Start();
        window->show();
        QApplication::processEvents();
        return window;
    }

    // The divider between the list and the views.
    static QSplitter* ListDivider(const shell::MainWindow& window) {
        for (QSplitter* splitter : window.findChildren<QSplitter*>()) {
            if (splitter->widget(0)->isAncestorOf(window.list()))
                return splitter;
        }
        return nullptr;
    }

  private slots:
    void init() { QFile::remove(SettingsFile()); }
    void cleanup() { QFile::remove(SettingsFile()); }

    void comesBackAsItWasLeft() {
        const QRect area(0, 0, 1366, 740);
        auto first = Open(area);
        first->OpenFolder(VARNELLO_SAMPLES_DIR);
        first->resize(1300, 650);
        first->move(30, 40);
        QApplication::processEvents();
        QSplitter* divider = ListDivider(*first);
        QVERIFY(divider);
        const int listWidth = divider->sizes()[0] + 150;
        divider->setSizes({listWidth, divider->sizes()[1] - 150});
        QHeaderView* header = first->list()->horizontalHeader();
        header->resizeSection(1, 190);  // File Name wider
        header->resizeSection(2, 0);    // Type closed
        header->resizeSection(6, 70);   // GEOS opened
        const QList<int> columns = [header] {
            QList<int> widths;
            for (int c = 0; c < header->count(); ++c) {
                widths << header->sectionSize(c);
            }
            return widths;
        }();
        const int paneWidth = first->collectionPane()->width();
        QVERIFY(first->close());
        QVERIFY(QFile::exists(SettingsFile()));

        auto second = Open(area);
        QCOMPARE(second->size(), QSize(1300, 650));
        QCOMPARE(second->pos(), QPoint(30, 40));
        QVERIFY(second->collectionPane()->isVisible());
        QCOMPARE(second->collectionPane()->folder(), QString(VARNELLO_SAMPLES_DIR));
        QCOMPARE(second->collectionPane()->width(), paneWidth);
        QCOMPARE(ListDivider(*second)->sizes()[0], listWidth);
        for (int c = 0; c < columns.size(); ++c) {
            QCOMPARE(second->list()->horizontalHeader()->sectionSize(c), columns[c]);
        }
        second->dialog().OnClose();
    }

    // A place saved on a screen that is gone, or a size larger than this one, comes back inside
    // the available area.
    void offScreenPlaceComesBackOnScreen() {
        {
            QSettings ini(SettingsFile(), QSettings::IniFormat);
            ini.setValue("window/position", QPoint(5000, -300));
            ini.setValue("window/size", QSize(1400, 900));
        }
        const QRect area(0, 0, 1024, 600);
        auto window = Open(area);
        QVERIFY2(area.contains(window->frameGeometry()), qPrintable(QString("%1,%2 %3x%4")
                                                                        .arg(window->x())
                                                                        .arg(window->y())
                                                                        .arg(window->width())
                                                                        .arg(window->height())));
        window->dialog().OnClose();
    }

    // The first start on a large screen takes about two thirds of it.
    void firstStartTakesTwoThirdsOfALargeScreen() {
        const QRect area(0, 0, 2560, 1410);
        auto window = Open(area);
        QVERIFY(!QFile::exists(SettingsFile()));
        QCOMPARE(window->size(), QSize(1707, 940));
        window->dialog().OnClose();
    }

    // The block map opens right of the main window, else left of it, else overlapping it at
    // the screen's edge; always on the screen.
    void blockMapOpensBeside() {
        const QRect area(0, 0, 1366, 740);
        auto window = Open(area);
        window->OpenDroppedFiles({VARNELLO_SAMPLES_DIR "/demo.d64"});
        struct Case {
            QRect main;
            int side;  // 1 right of the main window, -1 left of it, 0 over it
        };
        for (const Case& c : {Case{{0, 0, 800, 600}, 1}, Case{{566, 100, 780, 600}, -1},
                              Case{{100, 0, 1160, 700}, 0}}) {
            if (window->blockMap())
                window->blockMap()->hide();
            window->setGeometry(c.main);
            window->menuAction(viewer::ID_VIEW_BLOCK_MAP)->trigger();
            QApplication::processEvents();
            const QRect map = window->blockMap()->frameGeometry();
            const QRect main = window->frameGeometry();
            QVERIFY(area.contains(map));
            QCOMPARE(map.intersects(main), c.side == 0);
            if (c.side != 0)
                QCOMPARE(map.center().x() > main.center().x(), c.side > 0);
        }
        window->dialog().OnClose();
    }
};

int RunWindowSettingsTests(int argc, char** argv) {
    WindowSettingsTest tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "window_settings_test.moc"
