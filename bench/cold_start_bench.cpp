// Cold start as a user sees it: varnello opening a corpus D64, from exec until its window has
// painted the first frame, beside a stock Qt Widgets window with a table and a browser. The two
// run alternately as whole processes under the X server of $DISPLAY, so that the load of the
// machine falls on both alike; the counters are the medians and their ratio.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "run_process.h"

namespace {

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Times {
    double wall = -1;  // milliseconds from fork to exit; negative when the program failed
    double cpu = 0;    // milliseconds of processor time, user and system
};

// Runs a program with its output thrown away, as Run does, and times it.
Times TimedRun(const std::vector<std::string>& args) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = SpawnQuietly(args);
    int status = 0;
    rusage usage{};
    const bool ok = pid > 0 && wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status) &&
                    WEXITSTATUS(status) == 0;
    const std::chrono::duration<double, std::milli> elapsed =
        std::chrono::steady_clock::now() - start;
    const auto ms = [](timeval t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    Times times;
    times.cpu = ms(usage.ru_utime) + ms(usage.ru_stime);
    if (ok)
        times.wall = elapsed.count();
    return times;
}

void BM_ColdStart(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        state.SkipWithError("no X display: set DISPLAY (e.g. Xvfb with a window manager)");
        return;
    }
    const std::string image =
        std::string(VARNELLO_CORPUS_DIR) + "/cityxen_Commodore64_Programming__disktool.d64";
    if (access(image.c_str(), R_OK) != 0) {
        state.SkipWithError("no corpus image");
        return;
    }
    // A data folder of the benchmark's own, made by the first run and kept until the end, as a
    // user's is.
    char pattern[] = "/tmp/varnello-cold-start-XXXXXX";
    const char* dataHome = mkdtemp(pattern);
    if (dataHome == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    setenv("XDG_DATA_HOME", dataHome, 1);
    setenv("VARNELLO_EXIT_AFTER_FIRST_PAINT", "1", 1);
    // One start of each before measuring: the libraries and fonts come from the page cache.
    TimedRun({VARNELLO_STOCK_WINDOW});
    TimedRun({VARNELLO_PROGRAM, image});

    // Wall time is what the user waits; processor time is steadier on a busy machine.
    std::vector<double> varnello;
    std::vector<double> stock;
    std::vector<double> varnelloCpu;
    std::vector<double> stockCpu;
    for (auto _ : state) {
        const Times s = TimedRun({VARNELLO_STOCK_WINDOW});
        const Times v = TimedRun({VARNELLO_PROGRAM, image});
        if (s.wall < 0 || v.wall < 0) {
            state.SkipWithError("a program failed");
            break;
        }
        stock.push_back(s.wall);
        varnello.push_back(v.wall);
        stockCpu.push_back(s.cpu);
        varnelloCpu.push_back(v.cpu);
    }
    unsetenv("VARNELLO_EXIT_AFTER_FIRST_PAINT");
    std::error_code ignored;
    std::filesystem::remove_all(dataHome, ignored);
    if (varnello.empty())
        return;
    state.counters["varnello_ms"] = Median(varnello);
    state.counters["stock_ms"] = Median(stock);
    state.counters["ratio"] = Median(varnello) / Median(stock);
    state.counters["varnello_cpu_ms"] = Median(varnelloCpu);
    state.counters["stock_cpu_ms"] = Median(stockCpu);
    state.counters["cpu_ratio"] = Median(varnelloCpu) / Median(stockCpu);
}
BENCHMARK(BM_ColdStart)->Iterations(40)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
