#include "shell/varnello_app.h"

#include <QApplication>
#include <QTimer>
#include <filesystem>
#include <iostream>

#include "shell/command_line.h"
#include "shell/main_window.h"

namespace varnello::shell {

namespace {

constexpr int kUsageError = 64;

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
    window.Start();
    window.show();
    if (!line.image.empty()) {
        // A file manager passes the file this way; it opens as a dropped file does.
        std::error_code ignored;
        const std::string path = std::filesystem::absolute(line.image, ignored).string();
        QTimer::singleShot(0, &window, [&window, path] { window.OpenDroppedFiles({path}); });
    }
    return app.exec();
}

}  // namespace varnello::shell
