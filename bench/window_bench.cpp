// Selecting a large file, until the view the window shows holds its text and the window has
// painted once. "core" runs the dialog on the in-memory window: the rendering alone. "window"
// runs it on the Qt main window (offscreen): rendering, handing the texts over, and painting.
#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTableWidget>
#include <chrono>
#include <filesystem>

#include "bench_images.h"
#include "platform/memory_window.h"
#include "platform/posix_files.h"
#include "platform/posix_process.h"
#include "platform/text_find.h"
#include "shell/collection_model.h"
#include "shell/collection_pane.h"
#include "shell/find_bar.h"
#include "shell/line_view.h"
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

// Selecting row `row` of the image, with row `other` selected in between so that each
// selection is a new one.
void SelectRowWindow(benchmark::State& state, const std::string& image, int row, int other) {
    shell::MainWindow window(Options());
    window.Start();
    window.show();
    window.OpenDroppedFiles({image});
    QApplication::processEvents();
    for (auto _ : state) {
        state.PauseTiming();
        window.list()->setCurrentCell(other, 0);
        QApplication::processEvents();
        window.grab();
        state.ResumeTiming();
        window.list()->setCurrentCell(row, 0);
        QApplication::processEvents();
        benchmark::DoNotOptimize(window.grab());
    }
}

void SelectWindow(benchmark::State& state, const std::string& image) {
    SelectRowWindow(state, image, kLargeRow, kNoteRow);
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

// The largest file's 2.5 MB disassembly in sight, the find bar open: its last line put in the
// find field, until the matches are marked, the view has scrolled to the end and painted
// ("window"), or the first key of a search, "a", which is found hundreds of thousands of times
// ("window/first-key"). "core" is the matching of the last line alone, on the view's text as
// UTF-8.
void FindInViewWindow(benchmark::State& state, const std::string& image, bool firstKey) {
    shell::MainWindow window(Options());
    window.Start();
    window.show();
    window.OpenDroppedFiles({image});
    window.list()->setCurrentCell(kLargeRow, 0);
    QApplication::processEvents();
    static_cast<QAbstractButton*>(window.control(viewer::IDC_VIEW_ASSEMBLY))->click();
    QApplication::processEvents();
    const QString text = window.textView(viewer::IDC_ASSEMBLY_TEXT)->Text();
    QString lines = text;
    while (lines.endsWith(u'\n')) {
        lines.chop(1);
    }
    const QString needle = firstKey ? QString("a") : lines.section(u'\n', -1);
    shell::FindBar* bar = window.findBar();
    bar->Open();
    for (auto _ : state) {
        state.PauseTiming();
        bar->field()->clear();
        QApplication::processEvents();
        window.grab();
        state.ResumeTiming();
        bar->field()->setText(needle);
        QApplication::processEvents();
        benchmark::DoNotOptimize(window.grab());
    }
    if (!firstKey && bar->MatchCount() != 1)
        state.SkipWithError("the last line was not found once");
    state.counters["matches"] = bar->MatchCount();
    state.counters["bytes"] = static_cast<double>(text.toUtf8().size());
}

void FindInViewCore(benchmark::State& state, const std::string& image) {
    shell::MainWindow window(Options());
    window.Start();
    window.OpenDroppedFiles({image});
    window.list()->setCurrentCell(kLargeRow, 0);
    window.dialog().OnViewButton(viewer::IDC_VIEW_ASSEMBLY);
    const QString shown = window.textView(viewer::IDC_ASSEMBLY_TEXT)->Text();
    const std::string text = shown.toStdString();
    const std::string lastLine = shown.trimmed().section(u'\n', -1).toStdString();
    for (auto _ : state) {
        benchmark::DoNotOptimize(platform::FindAll(text, lastLine, false));
    }
    state.counters["bytes"] = static_cast<double>(text.size());
}

// A folder of 500 images opened in the collection pane: the time the window is busy listing it
// (the timed part), and, as a counter, the time until every disk name has been read beside it.
void OpenFolderWindow(benchmark::State& state, const std::string& image) {
    const std::filesystem::path folder = std::filesystem::path(image).parent_path() / "folder";
    std::filesystem::create_directories(folder);
    for (int i = 0; i < 500; ++i) {
        std::filesystem::copy_file(image, folder / (std::to_string(i) + ".d64"),
                                   std::filesystem::copy_options::skip_existing);
    }
    shell::MainWindow window(Options());
    window.Start();
    window.show();
    QApplication::processEvents();
    double namesSeconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        window.OpenFolder(QString::fromStdString(folder.string()));
        state.PauseTiming();
        while (window.collectionPane()->model()->PendingDiskNames() > 0) {
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        namesSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.ResumeTiming();
    }
    state.counters["names_ms"] = 1000 * namesSeconds / static_cast<double>(state.iterations());
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::string largest = bench::SaveLargestFileImage();
    const std::string basic = bench::SaveLargeBasicImage();
    const std::string symbols = bench::SaveSymbolBasicImage();
    const std::string picture = bench::SavePictureImage();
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
    add("SelectPicture/core", SelectCore, picture);
    add("SelectPicture/window", SelectWindow, picture);
    // The corpus's GeoPaint page (row 13) and its largest GeoWrite document, 174 blocks (row 4).
    const std::string geos =
        std::string(VARNELLO_CORPUS_DIR) +
        "/NeoGameDevelopmentNetwork_area10_geos_apps_development__mp33r11be.d71";
    if (std::filesystem::exists(geos)) {
        benchmark::RegisterBenchmark("SelectGeoPaint/window", SelectRowWindow, geos, 13, 0)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("SelectGeoWrite/window", SelectRowWindow, geos, 4, 0)
            ->Unit(benchmark::kMillisecond);
    }
    add("FindInView/core", FindInViewCore, largest);
    benchmark::RegisterBenchmark("FindInView/window", FindInViewWindow, largest, false)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("FindInView/window/first-key", FindInViewWindow, largest, true)
        ->Unit(benchmark::kMillisecond);
    add("OpenFolder500/window", OpenFolderWindow, basic);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(DataFolder());
    return 0;
}
