#include "shell/varnello_app.h"

#include <QApplication>
#include <QTimer>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "shell/command_line.h"
#include "shell/first_paint.h"
#include "shell/main_window.h"

namespace varnello::shell {

namespace {

constexpr int kUsageError = 64;

// VARNELLO_EXIT_AFTER_FIRST_PAINT=1 ends the program once the window has painted a frame with
// the image of the command line open: the end of a cold start, for the start-up benchmark.
bool ExitAfterFirstPaint() {
    const char* value = std::getenv("VARNELLO_EXIT_AFTER_FIRST_PAINT");
    return value != nullptr && std::strcmp(value, "1") == 0;
}

}  // namespace

int CMyVarnelloApp::InitInstance(int argc, char** argv) {
    const CommandLine line = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    switch (line.action) {
        case CommandLine::Action::Help:
            std::cout << UsageText();
            return 0;
        case CommandLine::Action::Version:
            std::cout << "varnello " VARNELLO_VERSION "\n";
            return 0;
        case CommandLine::Action::UsageError:
            std::cerr << "varnello: " << line.error << "\n" << UsageText();
            return kUsageError;
        case CommandLine::Action::Run:
            break;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName("Varnello");
    QApplication::setApplicationVersion(VARNELLO_VERSION);
    QGuiApplication::setDesktopFileName("varnello");

    MainWindow window(viewer::DialogOptions{});
    window.keepsSettings = true;
    if (ExitAfterFirstPaint()) {
        const bool withImage = !line.image.empty();
        AfterFirstPaint(
            window, [] { QCoreApplication::quit(); },
            [&window, withImage] { return !withImage || !window.dialog().imagePath().empty(); });
    }
    window.Start();
    if (!line.image.empty()) {
        // A file manager passes the file this way; it opens as a dropped file does. Queued
        // before the window shows, so that the page shown at start is not laid out in vain.
        std::error_code ignored;
        const std::string path = std::filesystem::absolute(line.image, ignored).string();
        QTimer::singleShot(0, &window, [&window, path] { window.OpenDroppedFiles({path}); });
    }
    window.show();
    return app.exec();
}

}  // namespace varnello::shell
