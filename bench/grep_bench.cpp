// `varnello-cli grep` over 2,000 images of the corpus collection, on one and on two threads:
// every file of every image read and its BASIC, PETSCII and screen-code views searched. The
// counters give images and megabytes of image files per second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "corpus_collection.h"
#include "run_process.h"

namespace {

constexpr size_t kSearchedImages = 2000;

void BM_GrepCollection(benchmark::State& state) {
    static const varnello::bench::CorpusCollection collection(0);
    if (collection.images.empty()) {
        state.SkipWithError("no corpus images");
        return;
    }
    const size_t count = std::min(kSearchedImages, collection.images.size());
    std::vector<std::string> args = {
        VARNELLO_CLI, "grep", "--yes", "--jobs", std::to_string(state.range(0)), "high score"};
    args.insert(args.end(), collection.images.begin(),
                collection.images.begin() + static_cast<std::ptrdiff_t>(count));
    double bytes = 0;
    for (size_t i = 0; i < count; ++i) {
        bytes += static_cast<double>(std::filesystem::file_size(collection.images[i]));
    }
    Run(args);  // warms the page cache
    for (auto _ : state) {
        Run(args);
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["images/s"] =
        benchmark::Counter(iterations * static_cast<double>(count), benchmark::Counter::kIsRate);
    state.counters["MB/s"] =
        benchmark::Counter(iterations * bytes / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GrepCollection)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
