// A stock Qt Widgets window to measure a cold start against: a menu bar, a table of a few rows
// and a browser showing a little HTML. It quits once the window has painted its first frame and
// prints nothing.
#include <QApplication>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QTableWidget>
#include <QTextBrowser>
#include <QTimer>

namespace {

// Quits the application after the first paint of the window it watches.
class QuitOnFirstPaint : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !quitting_) {
            quitting_ = true;
            // The frame is flushed to the screen once the paint event is handled.
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    bool quitting_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle("Stock window");
    QMenu* file = window.menuBar()->addMenu("&File");
    file->addAction("&Open");
    file->addAction("E&xit", &app, &QCoreApplication::quit);
    window.menuBar()->addMenu("&View")->addAction("&Block Map");
    window.menuBar()->addMenu("&Help")->addAction("&About");

    auto* central = new QWidget(&window);
    auto* layout = new QHBoxLayout(central);
    auto* table = new QTableWidget(8, 4, central);
    table->setHorizontalHeaderLabels({"Size", "File Name", "Type", "Start"});
    for (int row = 0; row < table->rowCount(); ++row) {
        table->setItem(row, 0, new QTableWidgetItem(QString::number(row * 7 + 1)));
        table->setItem(row, 1, new QTableWidgetItem(QString("PROGRAM %1").arg(row)));
        table->setItem(row, 2, new QTableWidgetItem("PRG"));
        table->setItem(row, 3, new QTableWidgetItem("$0801"));
    }
    auto* browser = new QTextBrowser(central);
    browser->setHtml(
        "<h2>Listing</h2><p>10 PRINT \"HELLO\"<br>20 GOTO 10</p>"
        "<table border=1><tr><td>one</td><td>two</td></tr></table>");
    layout->addWidget(table);
    layout->addWidget(browser, 1);
    window.setCentralWidget(central);
    // About the size varnello opens at on a 1366 x 768 screen: the same pixels to paint.
    window.resize(1024, 768);

    QuitOnFirstPaint quitter;
    window.installEventFilter(&quitter);
    window.show();
    return app.exec();
}
