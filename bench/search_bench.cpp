// SearchCollection over 10,000 images made of copies of the corpus images, as the window's
// search box runs it: the walk, every image's directory, the names matched.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "viewer/collection_search.h"

namespace {

namespace fs = std::filesystem;

constexpr int kImages = 10000;

struct Collection {
    fs::path folder;
    size_t images = 0;

    Collection() {
        char pattern[] = "/tmp/varnello-search-bench-XXXXXX";
        folder = mkdtemp(pattern);
        std::vector<fs::path> corpus;
        std::error_code error;
        for (const auto& item : fs::directory_iterator(VARNELLO_CORPUS_DIR, error)) {
            const std::string extension = item.path().extension().string();
            if (extension == ".d64" || extension == ".D64" || extension == ".d71")
                corpus.push_back(item.path());
        }
        std::sort(corpus.begin(), corpus.end());
        for (int i = 0; i < kImages && !corpus.empty(); ++i) {
            const fs::path& source = corpus[i % corpus.size()];
            const fs::path target = folder / std::to_string(i / 100) /
                                    (std::to_string(i) + source.extension().string());
            fs::create_directories(target.parent_path());
            fs::copy_file(source, target);
            ++images;
        }
    }
    ~Collection() { fs::remove_all(folder); }
};

void BM_SearchCollection(benchmark::State& state) {
    static const Collection collection;
    if (collection.images == 0) {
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
    state.counters["images/s"] = benchmark::Counter(
        static_cast<double>(state.iterations() * collection.images), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SearchCollection)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
