// Selecting a large file, until the view the window shows holds its text and the window has
// painted once. "core" runs the dialog on the in-memory window: the rendering alone. "window"
// runs it on the Qt main window (offscreen): rendering, handing the texts over, and painting.
#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTableWidget>
#include <filesystem>

#include "bench_images.h"
#include "platform/memory_window.h"
#include "platform/posix_files.h"
#include "platform/posix_process.h"
#include "shell/main_window.h"
#include "viewer/varnello_dlg.h"

namespace {

using namespace varnello;

// Row 0 is the large file, row 1 a short note selected in between, so that every selection of
// the large file renders it afresh.
constexpr int kLargeRow = 0;
constexpr int kNoteRow = 1;

std::string DataFolder() {
    static const std::string folder = [] {
        char pattern[] = "/tmp/varnello-bench-XXXXXX";
        return std::string(mkdtemp(pattern));
    }();
    return folder;
}

viewer::DialogOptions Options() {
    viewer::DialogOptions options;
    options.dataFolder = DataFolder();
    return options;
}

void SelectCore(benchmark::State& state, const std::string& image) {
    platform::MemoryWindow window;
    platform::PosixFiles files;
    platform::PosixProcessRunner processes;
    viewer::CMyVarnelloDlg dialog(window, files, processes, Options());
    dialog.OnInitDialog();
    dialog.OpenImageFile(image);
    for (auto _ : state) {
        state.PauseTiming();
        window.ListSetSelectionMark(kNoteRow);
        dialog.OnFileListClick();
        state.ResumeTiming();
        window.ListSetSelectionMark(kLargeRow);
        dialog.OnFileListClick();
    }
}

void SelectWindow(benchmark::State& state, const std::string& image) {
    shell::MainWindow window(Options());
    window.Start();
    window.show();
    window.OpenDroppedFiles({image});
    QApplication::processEvents();
    for (auto _ : state) {
        state.PauseTiming();
        window.list()->setCurrentCell(kNoteRow, 0);
        QApplication::processEvents();
        window.grab();
        state.ResumeTiming();
        window.list()->setCurrentCell(kLargeRow, 0);
        QApplication::processEvents();
        benchmark::DoNotOptimize(window.grab());
    }
}

// After the largest file is shown in the hex view, the click on Assembly: its 2.5 MB listing,
// handed over at the selection, is laid out and painted only now.
void SwitchToAssemblyWindow(benchmark::State& state, const std::string& image) {
    shell::MainWindow window(Options());
    window.Start();
    window.show();
    window.OpenDroppedFiles({image});
    QApplication::processEvents();
    auto* assembly = static_cast<QAbstractButton*>(window.control(viewer::IDC_VIEW_ASSEMBLY));
    for (auto _ : state) {
        state.PauseTiming();
        window.list()->setCurrentCell(kNoteRow, 0);
        QApplication::processEvents();
        window.list()->setCurrentCell(kLargeRow, 0);
        QApplication::processEvents();
        window.grab();
        state.ResumeTiming();
        assembly->click();
        QApplication::processEvents();
        benchmark::DoNotOptimize(window.grab());
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::string largest = bench::SaveLargestFileImage();
    const std::string basic = bench::SaveLargeBasicImage();
    const std::string symbols = bench::SaveSymbolBasicImage();
    const auto add = [](const char* name, void (*run)(benchmark::State&, const std::string&),
                        const std::string& image) {
        benchmark::RegisterBenchmark(name, run, image)->Unit(benchmark::kMillisecond);
    };
    add("SelectLargestFile/core", SelectCore, largest);
    add("SelectLargestFile/window", SelectWindow, largest);
    add("SwitchToAssembly/window", SwitchToAssemblyWindow, largest);
    add("SelectLargeBasic/core", SelectCore, basic);
    add("SelectLargeBasic/window", SelectWindow, basic);
    add("SelectSymbolBasic/core", SelectCore, symbols);
    add("SelectSymbolBasic/window", SelectWindow, symbols);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(DataFolder());
    return 0;
}
