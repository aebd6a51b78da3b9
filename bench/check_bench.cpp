// `varnello-cli check` over 2,000 images of the corpus collection, on one and on two threads.
// The counter gives images per second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "corpus_collection.h"
#include "run_process.h"

namespace {

constexpr size_t kCheckedImages = 2000;

void BM_CheckCollection(benchmark::State& state) {
    static const varnello::bench::CorpusCollection collection(0);
    if (collection.images.empty()) {
        state.SkipWithError("no corpus images");
        return;
    }
    const size_t count = std::min(kCheckedImages, collection.images.size());
    std::vector<std::string> args = {VARNELLO_CLI, "check", "--yes", "--jobs",
                                     std::to_string(state.range(0))};
    args.insert(args.end(), collection.images.begin(),
                collection.images.begin() + static_cast<std::ptrdiff_t>(count));
    Run(args);  // warms the page cache; findings make the status 1
    for (auto _ : state) {
        Run(args);
    }
    state.counters["images/s"] = benchmark::Counter(static_cast<double>(state.iterations() * count),
                                                    benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CheckCollection)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
