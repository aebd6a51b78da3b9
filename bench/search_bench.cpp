// SearchCollection over 10,000 images made of copies of the corpus images, as the window's
// search box runs it: the walk, every image's directory, the names matched.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "corpus_collection.h"
#include "viewer/collection_search.h"

namespace {

void BM_SearchCollection(benchmark::State& state) {
    static const varnello::bench::CorpusCollection collection(0);
    if (collection.images.empty()) {
        state.SkipWithError("no corpus images");
        return;
    }
    const auto search = [&] {
        varnello::viewer::SearchProgress progress;
        return varnello::viewer::SearchCollection({collection.folder.string()}, "*a*",
                                                  static_cast<unsigned>(state.range(0)), progress);
    };
    search();  // warms the page cache
    size_t hits = 0;
    for (auto _ : state) {
        hits = search().hits.size();
    }
    state.counters["hits"] = static_cast<double>(hits);
    state.counters["images/s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * collection.images.size()),
                           benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SearchCollection)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
