// Work deferred past a window's first frame runs once, after a paint at which it was ready.
#include "shell/first_paint.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

class FirstPaintTest : public QObject {
    Q_OBJECT

  private slots:
    void runsOnceAfterTheFirstReadyPaint() {
        QWidget window;
        window.resize(200, 100);
        int runs = 0;
        bool ready = false;
        varnello::shell::AfterFirstPaint(
            window, [&runs] { ++runs; }, [&ready] { return ready; });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.repaint();
        QApplication::processEvents();
        QCOMPARE(runs, 0);  // painted, but not ready
        ready = true;
        window.repaint();
        QCOMPARE(runs, 0);  // queued behind the frame
        QApplication::processEvents();
        QCOMPARE(runs, 1);
        window.repaint();
        QApplication::processEvents();
        QCOMPARE(runs, 1);
    }
};

int RunFirstPaintTests(int argc, char** argv) {
    FirstPaintTest tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "first_paint_test.moc"
