// A collection of 10,000 images made of copies of the corpus images: `varnello-cli ls` over the
// whole folder beside `varnello-cli dir` run once per image, and `varnello-cli dupes`, which
// reads every file of every image. Counters give images per second.
// A second collection mixes in copies of the files of the other formats (D81, D80, D82, G64,
// G71, T64, P00): its counter of D64 images a second counts the 10,000 only, the time spent
// on the other files included.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "corpus_collection.h"
#include "run_process.h"

namespace {

namespace fs = std::filesystem;

// Copies of each file of another format in the mixed collection: 100 files among the 10,000.
constexpr int kOtherFormatCopies = 10;

using Collection = varnello::bench::CorpusCollection;

const Collection& BenchCollection() {
    static const Collection collection(0);
    return collection;
}

const Collection& MixedCollection() {
    static const Collection collection(kOtherFormatCopies);
    return collection;
}

void LsCollection(benchmark::State& state, const Collection& collection,
                  const std::string& command = "ls") {
    if (collection.images.empty()) {
        state.SkipWithError("no corpus images");
        return;
    }
    const std::vector<std::string> args = {
        VARNELLO_CLI,     command, "--yes", "--jobs", std::to_string(state.range(0)),
        collection.folder};
    Run(args);  // warms the page cache
    for (auto _ : state) {
        Run(args);
    }
    state.counters["images/s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * collection.images.size()),
                           benchmark::Counter::kIsRate);
    if (collection.otherFiles > 0) {
        state.counters["other files"] = static_cast<double>(collection.otherFiles);
    }
}

void BM_LsCollection(benchmark::State& state) {
    LsCollection(state, BenchCollection());
}
BENCHMARK(BM_LsCollection)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// images/s counts the D64 and D71 images only.
void BM_LsMixedFormats(benchmark::State& state) {
    LsCollection(state, MixedCollection());
}
BENCHMARK(BM_LsMixedFormats)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DupesCollection(benchmark::State& state) {
    LsCollection(state, BenchCollection(), "dupes");
}
BENCHMARK(BM_DupesCollection)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// dir once per image: the first 1,000 images stand for the 10,000.
void BM_DirPerImage(benchmark::State& state) {
    const Collection& collection = BenchCollection();
    const size_t count = std::min<size_t>(1000, collection.images.size());
    for (auto _ : state) {
        for (size_t i = 0; i < count; ++i) {
            Run({VARNELLO_CLI, "dir", "--yes", collection.images[i]});
        }
    }
    state.counters["images/s"] = benchmark::Counter(static_cast<double>(state.iterations() * count),
                                                    benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DirPerImage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
