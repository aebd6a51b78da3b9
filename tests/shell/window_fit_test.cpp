// The main window on small and large screens, and the shades of the listing colours.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

#include "shell/collection_pane.h"
#include "shell/line_view.h"
#include "shell/main_window.h"
#include "shell/readable_colour.h"
#include "shell/window_size.h"

using namespace varnello;

class WindowFitTest : public QObject {
    Q_OBJECT

  private:
    static void VerifyEveryControlInside(const shell::MainWindow& window) {
        const QRect inside = window.rect();
        for (QWidget* widget : window.findChildren<QWidget*>()) {
            if (!widget->isVisible() || widget->isWindow())
                continue;
            const QRect rect(widget->mapTo(&window, QPoint(0, 0)), widget->size());
            QVERIFY2(inside.contains(rect),
                     qPrintable(widget->objectName() + " " + widget->metaObject()->className()));
        }
    }

  private slots:
    void contrastRatio() {
        QCOMPARE(qRound(shell::ContrastRatio(Qt::black, Qt::white) * 100), 2100);
        QCOMPARE(qRound(shell::ContrastRatio(Qt::red, Qt::white) * 100), 400);
        QCOMPARE(shell::ContrastRatio(Qt::blue, Qt::blue), 1.0);
    }

    // Each listing colour on light, dark and high-contrast backgrounds: at least 4.5:1, the
    // colour itself where it already is, and a shade of the same hue where it is not.
    void listingColoursStayReadable_data() {
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<bool>("kept");
        const QColor green("green");  // #008000, as on the page
        QTest::newRow("red on white") << QColor(Qt::red) << QColor(Qt::white) << false;
        QTest::newRow("green on white") << green << QColor(Qt::white) << true;
        QTest::newRow("blue on white") << QColor(Qt::blue) << QColor(Qt::white) << true;
        QTest::newRow("red on dark grey") << QColor(Qt::red) << QColor(0x2a, 0x2a, 0x2a) << false;
        QTest::newRow("green on dark grey") << green << QColor(0x2a, 0x2a, 0x2a) << false;
        QTest::newRow("blue on black") << QColor(Qt::blue) << QColor(Qt::black) << false;
        QTest::newRow("red on black") << QColor(Qt::red) << QColor(Qt::black) << true;
        QTest::newRow("red on yellow") << QColor(Qt::red) << QColor(Qt::yellow) << false;
    }

    void listingColoursStayReadable() {
        QFETCH(QColor, colour);
        QFETCH(QColor, background);
        QFETCH(bool, kept);
        const QColor shade = shell::ReadableOn(colour, background);
        QVERIFY2(shell::ContrastRatio(shade, background) >= 4.5, qPrintable(shade.name()));
        QCOMPARE(shade == colour, kept);
        if (!kept && shade != Qt::black && shade != Qt::white)
            QCOMPARE(shade.hue(), colour.hue());
    }

    void openingSizeStaysInTheAvailableArea() {
        const QMargins frame(2, 30, 2, 2);
        const QSize wanted(1100, 800);
        const QSize needed(900, 500);
        // A large screen: two thirds of it where that is more than the window wants.
        QCOMPARE(shell::OpeningSize(wanted, needed, QRect(0, 0, 2560, 1410), frame),
                 QSize(1707, 940));
        QCOMPARE(shell::OpeningSize(wanted, needed, QRect(0, 0, 1920, 1050), frame),
                 QSize(1280, 800));
        QCOMPARE(shell::OpeningSize(wanted, needed, QRect(0, 0, 1366, 740), frame),
                 QSize(1100, 708));
        QCOMPARE(shell::OpeningSize(wanted, needed, QRect(0, 0, 1024, 600), frame),
                 QSize(1020, 568));
        // Below what the layout needs the window keeps every control.
        QCOMPARE(shell::OpeningSize(wanted, needed, QRect(0, 0, 800, 480), frame), needed);
    }

    // A frame is moved the shortest way into the area; a tool window goes right of the main
    // window, else left, else against the edge with more room, always inside the area.
    void placesStayInTheArea() {
        const QRect area(0, 0, 1024, 600);
        QCOMPARE(shell::MovedInside(QRect(5000, -300, 800, 500), area), QRect(224, 0, 800, 500));
        QCOMPARE(shell::MovedInside(QRect(-80, 550, 800, 500), area), QRect(0, 100, 800, 500));
        QCOMPARE(shell::MovedInside(QRect(10, 20, 800, 500), area), QRect(10, 20, 800, 500));

        const QSize tool(260, 400);
        QCOMPARE(shell::PlaceBeside(QRect(0, 0, 700, 500), tool, area), QPoint(700, 0));
        QCOMPARE(shell::PlaceBeside(QRect(300, 0, 724, 500), tool, area), QPoint(40, 0));
        // Level with the main window's top, but not below the area's bottom.
        QCOMPARE(shell::PlaceBeside(QRect(0, 300, 700, 300), tool, area), QPoint(700, 200));
        // No room on either side: against the edge beside the wider strip of screen.
        QCOMPARE(shell::PlaceBeside(QRect(100, 0, 900, 560), tool, area), QPoint(0, 0));
        QCOMPARE(shell::PlaceBeside(QRect(10, 0, 900, 560), tool, area), QPoint(764, 0));
    }

    // Every control lies inside the window, and the window inside the screen's area.
    void everyControlFitsTheScreen_data() {
        QTest::addColumn<QRect>("area");
        QTest::newRow("1366x768") << QRect(0, 0, 1366, 768 - 28);
        QTest::newRow("1024x600") << QRect(0, 0, 1024, 600);
        QTest::newRow("1920x1080") << QRect(0, 0, 1920, 1080 - 28);
    }

    void everyControlFitsTheScreen() {
        QFETCH(QRect, area);
        shell::MainWindow window({});
        window.availableArea = area;
        window.Start();
        window.show();
        QApplication::processEvents();
        QVERIFY(window.width() <= area.width());
        QVERIFY(window.height() + 2 * window.fontMetrics().height() <= area.height());
        VerifyEveryControlInside(window);
        if (area.width() >= 1920) {
            // A whole line of the hex view shows without scrolling sideways.
            window.OpenDroppedFiles({VARNELLO_SAMPLES_DIR "/demo.d64"});
            window.list()->setCurrentCell(1, 0);
            window.dialog().OnViewButton(viewer::IDC_VIEW_HEX);
            QApplication::processEvents();
            shell::LineView* hex = window.textView(viewer::IDC_HEX_TEXT);
            QVERIFY(hex->isVisible());
            QVERIFY(hex->Text().contains(" | "));
            QCOMPARE(hex->horizontalScrollBar()->maximum(), 0);
        }
        window.dialog().OnClose();
    }

    // The collection pane takes what room the screen has left and the rest from the views;
    // closing it gives the window its width back.
    void paneStaysOnTheScreen_data() {
        QTest::addColumn<QRect>("area");
        QTest::newRow("1024x600") << QRect(0, 0, 1024, 600);
        QTest::newRow("1366x768") << QRect(0, 0, 1366, 768 - 28);
    }

    void paneStaysOnTheScreen() {
        QFETCH(QRect, area);
        shell::MainWindow window({});
        window.availableArea = area;
        window.Start();
        window.move(area.right() - window.width(), area.top());  // against the right edge
        window.show();
        window.OpenDroppedFiles({VARNELLO_SAMPLES_DIR "/demo.d64"});
        QApplication::processEvents();
        const int width = window.width();

        auto* search = static_cast<QLineEdit*>(window.control(viewer::IDC_SEARCH));
        search->setText("re");
        window.Search();
        QApplication::processEvents();
        shell::CollectionPane* pane = window.collectionPane();
        QVERIFY(pane->isVisible());
        QVERIFY(area.contains(window.frameGeometry()));
        QVERIFY(pane->width() >= 200);
        VerifyEveryControlInside(window);

        QTest::mouseClick(pane->findChild<QPushButton*>(), Qt::LeftButton);
        QApplication::processEvents();
        QVERIFY(!pane->isVisible());
        QCOMPARE(window.width(), width);

        window.OpenFolder(VARNELLO_SAMPLES_DIR);
        QApplication::processEvents();
        QVERIFY(area.contains(window.frameGeometry()));
        VerifyEveryControlInside(window);
        window.dialog().OnClose();
    }
};

int RunWindowFitTests(int argc, char** argv) {
    WindowFitTest tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "window_fit_test.moc"
