// Files and views out of the window: File > Save File As, Save View As, and rows dragged out
// of the list.
#include <QFileDialog>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "viewer/listed_file.h"
#include "window_harness.h"

using namespace varnello;
using namespace varnello::viewer;
using varnello::test::kDemoImage;
using varnello::test::WindowHarness;

namespace {

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What `cat` writes for a row.
QByteArray CatBytes(shell::MainWindow& window, int row) {
    const std::optional<ListedFileBytes> file = ReadListedFile(window.dialog(), row, window);
    return file ? QByteArray(reinterpret_cast<const char*>(file->bytes.data()),
                             static_cast<qsizetype>(file->bytes.size()))
                : QByteArray();
}

// Answers the next save dialog with `path`; records the path it offered first.
void SaveTo(WindowHarness& w, const QString& path, QString* offered = nullptr) {
    w.dialogHandler = [path, offered](QDialog& dialog) {
        auto& files = dynamic_cast<QFileDialog&>(dialog);
        QCOMPARE(files.acceptMode(), QFileDialog::AcceptSave);
        if (offered)
            *offered = files.selectedFiles().value(0);
        files.selectFile(path);
        dialog.done(QDialog::Accepted);  // no check of the folder, as a typed path gets
    };
}

}  // namespace

class SaveDragTest : public QObject {
    Q_OBJECT

  private slots:
    void saveFileAsWritesWhatCatWrites() {
        WindowHarness w;
        QVERIFY(!w->menuAction(ID_FILE_SAVE_FILE_AS)->isEnabled());
        QVERIFY(!w->menuAction(ID_FILE_SAVE_VIEW_AS)->isEnabled());
        w.Drop({kDemoImage});
        QVERIFY(!w->menuAction(ID_FILE_SAVE_FILE_AS)->isEnabled());
        w.ClickRow(1);
        QVERIFY(w->menuAction(ID_FILE_SAVE_FILE_AS)->isEnabled());
        QVERIFY(w->menuAction(ID_FILE_SAVE_VIEW_AS)->isEnabled());

        QTemporaryDir out;
        QString offered;
        SaveTo(w, out.filePath("mine.prg"), &offered);
        w->menuAction(ID_FILE_SAVE_FILE_AS)->trigger();
        QCOMPARE(w.dialogs, std::vector<QString>({"Save File As"}));
        QCOMPARE(offered, QFileInfo(kDemoImage).absolutePath() + "/border.prg");
        QCOMPARE(ReadAll(out.filePath("mine.prg")), CatBytes(*w, 1));
        QVERIFY(!CatBytes(*w, 1).isEmpty());

        // The next dialog starts where the last file went.
        w.ClickRow(2);
        SaveTo(w, out.filePath("readme.seq"), &offered);
        w->menuAction(ID_FILE_SAVE_FILE_AS)->trigger();
        QCOMPARE(offered, out.filePath("readme.seq"));
        QCOMPARE(ReadAll(out.filePath("readme.seq")), CatBytes(*w, 2));
        QVERIFY(w.messages.empty());
    }

    void saveViewAsWritesTheShownView() {
        WindowHarness w;
        w.Drop({kDemoImage});
        QTemporaryDir out;
        w.ClickRow(1);  // machine language: the disassembly
        QCOMPARE(w.VisibleView(), IDC_ASSEMBLY_TEXT);
        QString offered;
        SaveTo(w, out.filePath("border.asm.txt"), &offered);
        w->menuAction(ID_FILE_SAVE_VIEW_AS)->trigger();
        QCOMPARE(QFileInfo(offered).fileName(), "border.asm.txt");
        QCOMPARE(QString::fromUtf8(ReadAll(out.filePath("border.asm.txt"))), w.ShownText());
        QVERIFY(w.ShownText().contains('\n'));

        w.ClickRow(0);  // a BASIC listing: its page
        QCOMPARE(w.VisibleView(), IDC_BROWSER);
        SaveTo(w, out.filePath("hello.html"));
        w->menuAction(ID_FILE_SAVE_VIEW_AS)->trigger();
        const QByteArray page =
            ReadAll(qEnvironmentVariable("XDG_DATA_HOME") + "/Varnello/view.html");
        QVERIFY(page.contains("<html"));
        QCOMPARE(ReadAll(out.filePath("hello.html")), page);
    }

    void aFailedSaveSaysWhy() {
        WindowHarness w;
        w.Drop({kDemoImage});
        w.ClickRow(1);
        // No file can be made there, not even by the superuser.
        const QString path = "/proc/varnello-save-test.prg";
        SaveTo(w, path);
        w->menuAction(ID_FILE_SAVE_FILE_AS)->trigger();
        QCOMPARE(w.messages.size(), size_t(1));
        const QString said = "Unable to save " + path + ".\n\n";
        QVERIFY2(w.messages[0].text.startsWith(said), qPrintable(w.messages[0].text));
        QVERIFY(w.messages[0].text.size() > said.size() + 5);  // the reason
        QCOMPARE(w.messages[0].icon, QMessageBox::Critical);
        QCOMPARE(w.messages[0].caption, "Varnello");
    }

    void draggingARowWritesItsFile() {
        WindowHarness w;
        w.Drop({kDemoImage});
        QList<QUrl> dragged;
        w->dragHook = [&dragged](const QMimeData& data) { dragged = data.urls(); };
        QWidget* viewport = w.list()->viewport();
        const auto press = [&](int row) {
            const QPoint at = w.list()->visualItemRect(w.list()->item(row, 1)).center();
            QTest::mousePress(viewport, Qt::LeftButton, {}, at);
            return at;
        };
        const auto moveBy = [&](QPoint at, int distance) {
            const QPoint to = at + QPoint(distance, 0);
            QMouseEvent move(QEvent::MouseMove, to, viewport->mapToGlobal(to), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(viewport, &move);
            QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
            QApplication::processEvents();
        };

        // A move shorter than the drag distance is part of a click.
        moveBy(press(3), QApplication::startDragDistance() / 2);
        QVERIFY(dragged.isEmpty());
        QCOMPARE(w->ListSelectionMark(), 3);

        moveBy(press(2), QApplication::startDragDistance() + 2);
        QCOMPARE(w->ListSelectionMark(), 2);  // the press selected the row as a click does
        QCOMPARE(dragged.size(), 1);
        const QString path = dragged[0].toLocalFile();
        QCOMPARE(QFileInfo(path).fileName(), "readme.seq");
        QCOMPARE(ReadAll(path), CatBytes(*w, 2));

        // The same row again: a file of the same name beside the first.
        moveBy(press(2), QApplication::startDragDistance() + 2);
        const QString second = dragged[0].toLocalFile();
        QVERIFY(second != path);
        QCOMPARE(QFileInfo(second).fileName(), "readme.seq");

        w->close();
        QVERIFY(w->endResult());
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(!QFileInfo::exists(second));
    }
};

int RunSaveDragTests(int argc, char** argv) {
    SaveDragTest tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "save_drag_test.moc"
