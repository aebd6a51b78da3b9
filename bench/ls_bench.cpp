// A collection of 10,000 images made of copies of the corpus images: `varnello-cli ls` over the
// whole folder beside `varnello-cli dir` run once per image. Counters give images per second.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "run_process.h"

namespace {

namespace fs = std::filesystem;

constexpr int kImages = 10000;

struct Collection {
    fs::path folder;
    std::vector<std::string> images;

    Collection() {
        char pattern[] = "/tmp/varnello-ls-bench-XXXXXX";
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
            images.push_back(target.string());
        }
    }
    ~Collection() { fs::remove_all(folder); }
};

const Collection& BenchCollection() {
    static const Collection collection;
    return collection;
}

void BM_LsCollection(benchmark::State& state) {
    const Collection& collection = BenchCollection();
    if (collection.images.empty()) {
        state.SkipWithError("no corpus images");
        return;
    }
    const std::vector<std::string> args = {
        VARNELLO_CLI, "ls", "--yes", "--jobs", std::to_string(state.range(0)), collection.folder};
    Run(args);  // warms the page cache
    for (auto _ : state) {
        Run(args);
    }
    state.counters["images/s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * collection.images.size()),
                           benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LsCollection)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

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
