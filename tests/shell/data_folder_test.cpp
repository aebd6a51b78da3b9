// The window over a data folder that exists but cannot be written: every page is shown from
// memory, and the page in view always belongs to the status beside it.
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include "window_harness.h"

using namespace varnello;
using namespace varnello::viewer;
using varnello::test::kDemoImage;
using varnello::test::WindowHarness;

class DataFolderTest : public QObject {
    Q_OBJECT

  private slots:
    void readOnlyFolderShowsPagesFromMemory() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // Every file of ours is taken by a folder of its name, which nobody can write over, not
        // even the superuser.
        for (const char* name : {"instructions.html", "view.html", "source.prg", "source.txt"}) {
            QVERIFY(QDir(folder.path()).mkdir(name));
        }
        DialogOptions options;
        options.dataFolder = folder.path().toStdString();
        WindowHarness w(options);
        QVERIFY(w->explorer()->path().isEmpty());
        QVERIFY(w.ShownText().contains("Browse D64 and D71 disk image files."));

        w.Drop({kDemoImage});
        QCOMPARE(w.VisibleView(), IDC_BROWSER);
        QCOMPARE(w.ShownText().trimmed(), "Select a file");
        QVERIFY(w->explorer()->path().isEmpty());

        w.ClickRow(0);
        QCOMPARE(w.Text(IDC_STATUS), "BASIC program");
        QCOMPARE(w.VisibleView(), IDC_BROWSER);
        QVERIFY(w.ShownText().contains("10 rem varnello demo disk"));

        w->dialog().OnFileClose();
        QVERIFY(w.ShownText().contains("Browse D64 and D71 disk image files."));
        QVERIFY(w.messages.empty());
    }
};

int RunDataFolderTests(int argc, char** argv) {
    DataFolderTest tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "data_folder_test.moc"
