// Decoding the largest Turbo Macro Pro source of ../shared/tmp-sources (trap16.asm, 11 KB,
// 1828 lines), read from its disk image the way the viewer reads it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "disk/directory.h"
#include "disk/file_chain.h"
#include "disk/open_image.h"
#include "platform/image_reader.h"
#include "render/tmp_source.h"

namespace {

constexpr const char* kImage = "/Source4.d64";
constexpr int kRow = 52;

std::vector<uint8_t> LargestSource() {
    // bench/ lies in the repository, which lies beside the shared folder.
    const std::string sources =
        std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().string() +
        "/shared/tmp-sources";
    const std::string path = sources + kImage;
    const varnello::platform::ImageReader& reader = varnello::platform::FileSystemImages();
    const varnello::disk::ImageFile file = varnello::disk::CheckImageFile(path, reader);
    varnello::disk::DiskImage image;
    if (file.check != varnello::disk::FileCheck::Accepted ||
        varnello::disk::LoadImage(path, file.format, file.size, reader, image).load !=
            varnello::disk::Load::Loaded)
        return {};
    const varnello::disk::Directory dir = varnello::disk::ReadDirectory(image);
    if (dir.entries.size() <= kRow)
        return {};
    const varnello::disk::DirectoryEntry& entry = dir.entries[kRow];
    varnello::disk::FileData data;
    const int length =
        varnello::disk::ReadFileChain(image, entry.firstTrack, entry.firstSector, data).length;
    return {data.bytes.begin(), data.bytes.begin() + std::max(length, 0)};
}

void BM_DecodeLargestTmpSource(benchmark::State& state) {
    const std::vector<uint8_t> file = LargestSource();
    if (!varnello::render::DecodeTurboMacroProSource(file)) {
        state.SkipWithError("the largest source is missing or does not decode");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(varnello::render::DecodeTurboMacroProSource(file));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
}
BENCHMARK(BM_DecodeLargestTmpSource)->Unit(benchmark::kMicrosecond);

}  // namespace
