// Opening the largest sector image (a D82) and decoding a G64 of 42 tracks, in process.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "disk/gcr_image.h"
#include "g64_writer.h"
#include "platform/image_reader.h"
#include "support/corpus.h"
#include "support/viewer_fixture.h"
#include "viewer/image_listing.h"

namespace {

using namespace varnello;

// The D82 of the corpus of other formats; empty when there is none.
std::string CorpusD82() {
    for (const std::string& path : test::CorpusFormatFiles()) {
        if (std::filesystem::path(path).extension() == ".d82")
            return path;
    }
    return {};
}

class AnswerYes : public viewer::ImageEvents {
  public:
    bool Report(const viewer::ImageEvent&) override { return true; }
};

// What `ls` does with one image: check it and list its directory, reading the directory track,
// the block maps and the first block of each program.
void BM_OpenAndListD82(benchmark::State& state) {
    const std::string path = CorpusD82();
    if (path.empty()) {
        state.SkipWithError("no D82 in the corpus of other formats");
        return;
    }
    for (auto _ : state) {
        AnswerYes events;
        viewer::ImageListing listing;
        benchmark::DoNotOptimize(
            viewer::ListImage(path, platform::FileSystemImages(), events, listing));
        benchmark::DoNotOptimize(listing.entries.size());
    }
}
BENCHMARK(BM_OpenAndListD82)->Unit(benchmark::kMillisecond);

// What the window does: read the whole megabyte, list the directory and fill the list.
void BM_OpenAndListD82Window(benchmark::State& state) {
    const std::string path = CorpusD82();
    if (path.empty()) {
        state.SkipWithError("no D82 in the corpus of other formats");
        return;
    }
    test::ViewerHarness viewer;
    for (auto _ : state) {
        benchmark::DoNotOptimize(viewer.dialog.OpenImageFile(path));
        benchmark::DoNotOptimize(viewer.window.ListItemCount());
    }
}
BENCHMARK(BM_OpenAndListD82Window)->Unit(benchmark::kMillisecond);

void BM_DecodeG64(benchmark::State& state) {
    const std::vector<uint8_t> g64 = bench::WriteG64(42);
    const disk::GcrDisk check = disk::DecodeGcrImage(g64);
    if (check.check != disk::GcrCheck::Decoded || check.tracks != 42 || check.unreadable != 0) {
        state.SkipWithError("the written G64 does not decode to 42 sound tracks");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(disk::DecodeGcrImage(g64));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * g64.size()));
}
BENCHMARK(BM_DecodeG64)->Unit(benchmark::kMillisecond);

}  // namespace
