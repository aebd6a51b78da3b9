// Writes a picture of the main window in each view, with the demo disk open, of its block map,
// one of the samples folder open as a collection with the hits of a name search and one with a
// contents search's hit opened, with ART_IMAGE one of its directory art in Commodore
// characters, with CHECK_IMAGE the Check Disk report of that damaged disk, and after them any
// number of files of other images, each in the view chosen for it (IMAGE ROW NAME: the picture
// NAME of row ROW of IMAGE), into a folder:
// varnello-screenshots DEMO_IMAGE OUTPUT_FOLDER [ART_IMAGE|- [CHECK_IMAGE|- [IMAGE ROW NAME]...]]
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QPixmap>
#include <QRect>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "shell/block_map_window.h"
#include "shell/check_report_window.h"
#include "shell/collection_pane.h"
#include "shell/contents_search.h"
#include "shell/main_window.h"
#include "viewer/resource_ids.h"

namespace {

struct Shot {
    const char* file;
    int row;     // the file selected
    int button;  // the view button pressed afterwards, or 0 for the chosen view
};

// hello (BASIC), border (machine code), readme (SEQ text), screen (screen memory).
constexpr Shot kShots[] = {
    {"view-basic.png", 0, 0},
    {"view-assembly.png", 1, 0},
    {"view-hex.png", 1, varnello::viewer::IDC_VIEW_HEX},
    {"view-petscii.png", 2, 0},
    {"view-scrcode.png", 3, 0},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || (argc > 5 && (argc - 5) % 3 != 0)) {
        std::fprintf(stderr,
                     "usage: varnello-screenshots DEMO_IMAGE OUTPUT_FOLDER "
                     "[ART_IMAGE|- [CHECK_IMAGE|- [IMAGE ROW NAME]...]]\n");
        return 64;
    }
    QTemporaryDir dataHome;
    qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Pictures of the window as it opens on a common laptop screen, whatever screen this is.
    const QRect laptop(0, 0, 1366, 740);
    varnello::shell::MainWindow window({});
    window.availableArea = laptop;
    window.Start();
    window.show();
    window.OpenDroppedFiles({argv[1]});
    const QDir out(QString::fromLocal8Bit(argv[2]));
    for (const Shot& shot : kShots) {
        window.list()->setCurrentCell(shot.row, 0);
        if (shot.button != 0)
            static_cast<QAbstractButton*>(window.control(shot.button))->click();
        QApplication::processEvents();
        const QString path = out.filePath(shot.file);
        if (!window.grab().save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        std::printf("%s\n", qPrintable(path));
    }
    // The block map of the demo disk, its machine-code file selected.
    window.list()->setCurrentCell(1, 0);
    window.menuAction(varnello::viewer::ID_VIEW_BLOCK_MAP)->trigger();
    QApplication::processEvents();
    const QString mapPath = out.filePath("block-map.png");
    if (!window.blockMap() || !window.blockMap()->grab().save(mapPath)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(mapPath));
        return 1;
    }
    std::printf("%s\n", qPrintable(mapPath));
    window.blockMap()->close();
    // The folder of the demo disk as a collection, searched for "e".
    window.OpenFolder(QFileInfo(QString::fromLocal8Bit(argv[1])).absolutePath());
    auto* search = static_cast<QLineEdit*>(window.control(varnello::viewer::IDC_SEARCH));
    search->setText("e");
    window.Search();
    QElapsedTimer waited;
    waited.start();
    while (window.collectionPane()->Searching() && waited.elapsed() < 10000) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    window.collectionPane()->ChooseCurrent();
    QApplication::processEvents();
    const QString path = out.filePath("collection-search.png");
    if (!window.grab().save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 1;
    }
    std::printf("%s\n", qPrintable(path));
    // The same folder searched inside the files for "print", the first line found opened.
    window.searchKind()->contentsButton()->click();
    search->setText("print");
    window.Search();
    waited.restart();
    while (window.collectionPane()->Searching() && waited.elapsed() < 10000) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    window.collectionPane()->ChooseCurrent();
    QApplication::processEvents();
    const QString contentsPath = out.filePath("contents-search.png");
    if (!window.grab().save(contentsPath)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(contentsPath));
        return 1;
    }
    std::printf("%s\n", qPrintable(contentsPath));
    window.searchKind()->namesButton()->click();
    if (argc >= 4 && std::string_view(argv[3]) != "-") {
        // The art image's last file (the program after the art), in the HEX/ASCII view.
        window.OpenDroppedFiles({argv[3]});
        window.dialog().OnCommodoreChars();
        window.list()->setCurrentCell(window.list()->rowCount() - 1, 0);
        static_cast<QAbstractButton*>(window.control(varnello::viewer::IDC_VIEW_HEX))->click();
        QApplication::processEvents();
        const QString path = out.filePath("commodore-characters.png");
        if (!window.grab().save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        std::printf("%s\n", qPrintable(path));
        window.dialog().OnCommodoreChars();
    }
    if (argc >= 5 && std::string_view(argv[4]) != "-") {
        // The Check Disk report of a damaged disk.
        window.OpenDroppedFiles({argv[4]});
        window.menuAction(varnello::viewer::ID_IMAGE_CHECK_DISK)->trigger();
        if (window.checkReport())
            window.checkReport()->resize(720, 180);  // every finding of the disk at once
        QApplication::processEvents();
        const QString path = out.filePath("check-report.png");
        if (!window.checkReport() || !window.checkReport()->grab().save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        std::printf("%s\n", qPrintable(path));
        window.checkReport()->close();
    }
    // The other images' files in a window of their own, without the collection pane.
    varnello::shell::MainWindow files({});
    files.availableArea = laptop;
    files.Start();
    files.show();
    for (int i = 5; i + 2 < argc; i += 3) {
        files.OpenDroppedFiles({argv[i]});
        files.list()->setCurrentCell(std::atoi(argv[i + 1]), 0);
        QApplication::processEvents();
        const QString path = out.filePath(QString::fromLocal8Bit(argv[i + 2]));
        if (!files.grab().save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        std::printf("%s\n", qPrintable(path));
    }
    files.dialog().OnClose();
    window.dialog().OnClose();
    return 0;
}
