// The directory list's keys move through its rows and leave its sideways scroll alone, so that
// File Name stays in sight.
#include <QHeaderView>
#include <QScrollBar>
#include <QTableWidget>

#include "window_harness.h"

using namespace varnello;
using varnello::test::kDemoImage;
using varnello::test::WindowHarness;

class FileListTest : public QObject {
    Q_OBJECT

  private slots:
    void rowKeysKeepTheSidewaysScroll_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("row");  // the row selected after the key, from row 1
        QTest::newRow("End") << int(Qt::Key_End) << 3;
        QTest::newRow("Home") << int(Qt::Key_Home) << 0;
        QTest::newRow("Page Down") << int(Qt::Key_PageDown) << 3;
        QTest::newRow("Page Up") << int(Qt::Key_PageUp) << 0;
        QTest::newRow("Down") << int(Qt::Key_Down) << 2;
    }

    void rowKeysKeepTheSidewaysScroll() {
        QFETCH(int, key);
        QFETCH(int, row);
        WindowHarness w;
        w.Drop({kDemoImage});
        QTableWidget* list = w.list();
        // A wide last column: the columns are wider than the list, which scrolls sideways.
        list->horizontalHeader()->resizeSection(viewer::kColumnSector, 3 * list->width());
        QScrollBar* sideways = list->horizontalScrollBar();
        QTRY_VERIFY(sideways->maximum() > 0);
        // From the left edge, and from where the user scrolled to.
        for (const int scrolled : {0, sideways->maximum() / 3}) {
            w.ClickRow(1);
            sideways->setValue(scrolled);
            QTest::keyClick(list, Qt::Key(key));
            QCOMPARE(w->ListSelectionMark(), row);
            QCOMPARE(sideways->value(), scrolled);
        }
    }
};

int RunFileListTests(int argc, char** argv) {
    FileListTest tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "file_list_test.moc"
