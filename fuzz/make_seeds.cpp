// Writes seed inputs for the fuzz targets from real disk images: for fuzz_image the image's
// directory track and the data blocks nearest it, for fuzz_file every file of every image.
// Usage: make_seeds OUT_FOLDER IMAGE...
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "disk/directory.h"
#include "disk/file_chain.h"
#include "disk/open_image.h"
#include "fuzz/fuzz_file_layout.h"
#include "fuzz/fuzz_image_layout.h"

namespace {

using namespace varnello;

// Large enough for a real directory and the files next to it, small enough to stay fast.
constexpr size_t kImageSeedSize = 64 * 1024;

void Write(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> ImageSeed(const disk::DiskImage& image) {
    const bool d71 = image.size == static_cast<uint64_t>(disk::kD71Size);
    std::vector<uint8_t> seed = {static_cast<uint8_t>(d71 ? 1 : 0), 0x9A, 0x01, 0x08, 4, 0};
    auto addBlock = [&](int offset) {
        const std::span<const uint8_t> block = image.Block(offset);
        seed.insert(seed.end(), block.begin(), block.end());
    };
    for (int sector = 0; sector < fuzz::kDirectoryTrackBlocks; ++sector) {
        addBlock(disk::SectorOffset(disk::kDirectoryTrack, sector));
    }
    for (const int offset : fuzz::DataBlockOrder(d71 ? 70 : 35)) {
        if (seed.size() >= kImageSeedSize)
            break;
        addBlock(offset);
    }
    return seed;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: make_seeds OUT_FOLDER IMAGE...\n";
        return 64;
    }
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out / "image");
    std::filesystem::create_directories(out / "file");
    const platform::ImageReader& reader = platform::FileSystemImages();
    int files = 0;
    for (int i = 2; i < argc; ++i) {
        // Doubtful images are read all the same.
        const disk::ImageFile file = disk::CheckImageFile(argv[i], reader);
        disk::DiskImage image;
        if (file.check != disk::FileCheck::Accepted ||
            !disk::LoadImage(argv[i], file.size, reader, image))
            continue;
        const std::string stem = std::filesystem::path(argv[i]).stem().string();
        Write(out / "image" / stem, ImageSeed(image));
        const disk::Directory dir = disk::ReadDirectory(image);
        for (const disk::DirectoryEntry& entry : dir.entries) {
            if (image.Block(disk::SectorOffset(entry.firstTrack, entry.firstSector)).empty())
                continue;
            disk::FileData data;
            const int length =
                disk::ReadFileChain(image, entry.firstTrack, entry.firstSector, data).length;
            if (length <= 0)
                continue;
            // The file once for each renderer (the option byte's bits 1-7).
            for (int renderer = 0; renderer < fuzz::kFileRenderers; ++renderer) {
                std::vector<uint8_t> seed = {static_cast<uint8_t>(renderer << 1), 0x01, 0x08};
                seed.insert(seed.end(), data.bytes.begin(), data.bytes.begin() + length);
                Write(out / "file" /
                          (stem + "-" + std::to_string(files) + "-" + std::to_string(renderer)),
                      seed);
            }
            ++files;
        }
    }
    std::cout << "make_seeds: " << files << " files\n";
    return 0;
}
