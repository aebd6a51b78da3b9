// Writes seed inputs for the fuzz targets from real image files: for fuzz_image and
// fuzz_directory a disk image's directory track and the blocks nearest it, for fuzz_file every
// file of every D64 and D71, for fuzz_gcr and fuzz_container (and fuzz_image) the G64, G71 and
// container files, a G64 or G71 cut down to the tracks around its directory.
// Usage: make_seeds OUT_FOLDER FILE...
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>

#include "disk/containers.h"
#include "disk/convert_file.h"
#include "disk/directory.h"
#include "disk/file_chain.h"
#include "disk/geos_convert.h"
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

std::vector<uint8_t> ReadWhole(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

uint32_t Le32(const std::vector<uint8_t>& bytes, size_t at) {
    return static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
           static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

// A D81, D80 or D82 for fuzz_image (kind from fuzz::OtherKind) or, with the format index and a
// size byte as options, for fuzz_directory: its blocks in fuzz::BlockOrder.
std::vector<uint8_t> SectorImageSeed(const std::vector<uint8_t>& file, disk::ImageFormat format,
                                     std::vector<uint8_t> seed, size_t most) {
    const disk::DiskFormat disk = *disk::DiskFormatOf(format);
    for (const int offset : fuzz::BlockOrder(disk.layout, disk.firstDirectory.track)) {
        if (seed.size() + 256 > most || static_cast<size_t>(offset) + 256 > file.size())
            break;
        seed.insert(seed.end(), file.begin() + offset, file.begin() + offset + 256);
    }
    return seed;
}

// A G64 or G71 file with only the tracks that hold the directory and the files nearest it:
// every other entry of the track table points nowhere.
std::vector<uint8_t> CutGcrFile(const std::vector<uint8_t>& file) {
    if (file.size() < 12)
        return {};
    const size_t entries = file[9];
    const bool g71 = file[7] == '7';
    const size_t table = 12 + 8 * entries;  // offsets, then speeds
    if (table > file.size())
        return {};
    std::vector<uint8_t> cut(file.begin(), file.begin() + static_cast<ptrdiff_t>(table));
    std::fill(cut.begin() + 12, cut.begin() + 12 + 4 * static_cast<ptrdiff_t>(entries), 0);
    // Half-track entries of full tracks 17 and 18, or 18 and its second side's 53.
    const std::vector<size_t> kept =
        g71 ? std::vector<size_t>{34, entries / 2 + 34} : std::vector<size_t>{32, 34};
    for (const size_t entry : kept) {
        if (entry >= entries)
            continue;
        const size_t offset = Le32(file, 12 + 4 * entry);
        if (offset == 0 || offset + 2 > file.size())
            continue;
        const size_t length =
            std::min<size_t>(file[offset] | file[offset + 1] << 8, file.size() - offset - 2);
        const size_t at = cut.size();
        for (int i = 0; i < 4; ++i)
            cut[12 + 4 * entry + i] = static_cast<uint8_t>(at >> (8 * i));
        cut.insert(cut.end(), file.begin() + static_cast<ptrdiff_t>(offset),
                   file.begin() + static_cast<ptrdiff_t>(offset + 2 + length));
    }
    return cut;
}

// A Lynx archive of one program, for want of a real one.
std::vector<uint8_t> LynxOf(std::span<const uint8_t> program) {
    const std::string_view prefix = fuzz::SignedPrefix(disk::ImageFormat::Lynx);
    std::vector<uint8_t> lynx(prefix.begin(), prefix.end());
    const size_t blocks = std::max<size_t>(1, (program.size() + 253) / 254);
    const std::string fields = " 1 \rSEED\r " + std::to_string(blocks) + " \rP\r " +
                               std::to_string(program.size() - (blocks - 1) * 254 + 1) + " \r";
    lynx.insert(lynx.end(), fields.begin(), fields.end());
    lynx.resize(254, 0);  // the directory takes one block
    lynx.insert(lynx.end(), program.begin(), program.end());
    return lynx;
}

std::vector<uint8_t> Prefixed(std::vector<uint8_t> options, std::span<const uint8_t> file) {
    options.insert(options.end(), file.begin(), file.end());
    return options;
}

// Seeds from the files of the formats added to the D64 and D71.
void WriteOtherSeeds(const std::filesystem::path& out, const std::string& path) {
    const std::optional<disk::ImageFormat> format = disk::ImageFormatOf(path);
    if (!format || *format == disk::ImageFormat::D64 || *format == disk::ImageFormat::D71)
        return;
    const std::vector<uint8_t> file = ReadWhole(path);
    // With the extension: a G64 and a G71 may share their stem.
    const std::string stem = std::filesystem::path(path).filename().string();
    const size_t index = static_cast<size_t>(
        std::find(std::begin(fuzz::kOtherFormats), std::end(fuzz::kOtherFormats), *format) -
        std::begin(fuzz::kOtherFormats));
    if (index == fuzz::kOtherFormatCount) {
        // Not one of fuzz_image's formats. A NIB file seeds fuzz_gcr: its header and the tracks
        // up to the directory track.
        if (*format == disk::ImageFormat::Nib) {
            const size_t kept = std::min<size_t>(file.size(), 256 + 18 * 8192);
            Write(out / "gcr" / stem, Prefixed({4}, std::span(file).first(kept)));
        }
        return;
    }
    const std::vector<uint8_t> options = {fuzz::OtherKind(index, 0), 0x9A, 0x01, 0x08, 4, 0};
    if (disk::IsSectorImage(*format)) {
        Write(out / "image" / stem, SectorImageSeed(file, *format, options, 24576));
        // fuzz_directory counts its formats D81, D80, D82 like kOtherFormats.
        Write(out / "directory" / stem,
              SectorImageSeed(file, *format, {static_cast<uint8_t>(index), 0}, 24576));
        return;
    }
    if (disk::IsGcr(*format)) {
        const std::vector<uint8_t> cut = CutGcrFile(file);
        Write(out / "image" / stem, Prefixed(options, cut));
        Write(out / "gcr" / stem, Prefixed({0}, cut));
        return;
    }
    const std::vector<uint8_t> kept(file.begin(),
                                    file.begin() + std::min<ptrdiff_t>(8192, file.size()));
    Write(out / "image" / stem, Prefixed(options, kept));
    // fuzz_container's kinds: T64, Lynx, P00, PRG.
    const uint8_t kind = *format == disk::ImageFormat::T64    ? 0
                         : *format == disk::ImageFormat::Lynx ? 1
                         : *format == disk::ImageFormat::P00  ? 2
                                                              : 3;
    Write(out / "container" / stem, Prefixed({kind}, kept));
    const disk::Container container = disk::ReadContainer(*disk::ContainerKindOf(path), file, path);
    if (container.entries.empty())
        return;
    // Its first file as a PRG and in a Lynx archive.
    const std::vector<uint8_t> program = disk::ContainerFileBytes(file, container.entries[0]);
    const std::span<const uint8_t> shortProgram =
        std::span(program).first(std::min<size_t>(program.size(), 4096));
    Write(out / "container" / (stem + "-prg"), Prefixed({3}, shortProgram));
    Write(out / "container" / (stem + "-lynx"), Prefixed({1}, LynxOf(shortProgram)));
    Write(out / "image" / (stem + "-lynx"),
          Prefixed({fuzz::OtherKind(6, 0), 0x9A, 0x01, 0x08, 4, 0}, LynxOf(shortProgram)));
}

}  // namespace

// fuzz_geos_documents: the entry and info block of a GEOS file, then its records (the first
// 1020 bytes of each).
void WriteGeosSeed(const std::filesystem::path& path, const disk::DiskImage& image,
                   const disk::DirectoryEntry& entry) {
    const std::optional<disk::ConvertedFile> file = disk::ConvertGeosFile(image, entry);
    if (!file)
        return;
    const std::optional<disk::GeosFileParts> parts = disk::SplitConvertFile(file->bytes);
    if (!parts)
        return;
    std::vector<uint8_t> seed = {2};
    seed.insert(seed.end(), parts->entry.begin(), parts->entry.end());
    seed.insert(seed.end(), parts->info.begin(), parts->info.end());
    for (size_t number = 0; number < parts->recordList.size(); ++number) {
        const std::span<const uint8_t> record = parts->recordList[number];
        const size_t length = std::min<size_t>(record.size() / 4 * 4, 1020);
        if (length == 0)
            continue;
        seed.push_back(static_cast<uint8_t>(number));
        seed.push_back(static_cast<uint8_t>(length / 4));
        seed.insert(seed.end(), record.begin(),
                    record.begin() + static_cast<std::ptrdiff_t>(length));
    }
    Write(path, seed);
}

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: make_seeds OUT_FOLDER IMAGE...\n";
        return 64;
    }
    const std::filesystem::path out = argv[1];
    for (const char* target : {"image", "file", "gcr", "container", "directory", "geos_documents"})
        std::filesystem::create_directories(out / target);
    const platform::ImageReader& reader = platform::FileSystemImages();
    int files = 0;
    for (int i = 2; i < argc; ++i) {
        WriteOtherSeeds(out, argv[i]);
        const std::optional<disk::ImageFormat> format = disk::ImageFormatOf(argv[i]);
        if (format != disk::ImageFormat::D64 && format != disk::ImageFormat::D71)
            continue;
        // Doubtful images are read all the same.
        const disk::ImageFile file = disk::CheckImageFile(argv[i], reader);
        disk::DiskImage image;
        if (file.check != disk::FileCheck::Accepted ||
            disk::LoadImage(argv[i], file.format, file.size, reader, image).load !=
                disk::Load::Loaded)
            continue;
        const std::string stem = std::filesystem::path(argv[i]).stem().string();
        Write(out / "image" / stem, ImageSeed(image));
        // fuzz_directory counts D64 and D71 as its fourth and fifth formats.
        Write(out / "directory" / stem,
              SectorImageSeed(
                  image.bytes, file.format,
                  {static_cast<uint8_t>(file.format == disk::ImageFormat::D71 ? 4 : 3), 0}, 24576));
        const disk::Directory dir = disk::ReadDirectory(image);
        for (const disk::DirectoryEntry& entry : dir.entries) {
            WriteGeosSeed(out / "geos_documents" / (stem + "-" + std::to_string(files)), image,
                          entry);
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
