// The header and directory of a D81, D80, D82, D64 or D71, read both from the image held in
// memory and block by block from the file, which must agree; then the GEOS files of the
// directory converted. Faster than fuzz_image, so the directory walk of each disk format gets
// many more runs.
//
// Input: an option byte (the format, counted round D81, D80, D82, D64, D71), a size byte
// (fuzz::SectorImageSize), then the blocks of the directory track and of the tracks nearest
// it, as fuzz::BlockOrder lays them out.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "disk/directory.h"
#include "disk/file_blocks.h"
#include "disk/geos_convert.h"
#include "fuzz/fuzz_image_layout.h"
#include "fuzz/no_system.h"

namespace {

using namespace varnello;

constexpr disk::ImageFormat kFormats[] = {disk::ImageFormat::D81, disk::ImageFormat::D80,
                                          disk::ImageFormat::D82, disk::ImageFormat::D64,
                                          disk::ImageFormat::D71};

// One image and the block order of each format, made once: a run writes its blocks and
// clears them again, which is much faster than zeroing a whole D82.
struct Disk {
    disk::DiskImage image;
    std::vector<int> order;
};

Disk& DiskOf(size_t index) {
    static std::array<Disk, std::size(kFormats)> disks = [] {
        std::array<Disk, std::size(kFormats)> made;
        for (size_t i = 0; i < made.size(); ++i) {
            const disk::DiskFormat format = *disk::DiskFormatOf(kFormats[i]);
            made[i].image.format = kFormats[i];
            made[i].image.loaded = true;
            made[i].order = fuzz::BlockOrder(format.layout, format.firstDirectory.track);
        }
        return made;
    }();
    return disks[index];
}

bool Same(const disk::Directory& a, const disk::Directory& b) {
    if (a.diskName != b.diskName || a.diskId != b.diskId || a.dosType != b.dosType ||
        a.blocksFree != b.blocksFree || a.geosDisk != b.geosDisk || a.ok != b.ok ||
        a.cpmDisk != b.cpmDisk || a.entries.size() != b.entries.size())
        return false;
    for (size_t i = 0; i < a.entries.size(); ++i) {
        const disk::DirectoryEntry& x = a.entries[i];
        const disk::DirectoryEntry& y = b.entries[i];
        if (x.type != y.type || x.firstTrack != y.firstTrack || x.firstSector != y.firstSector ||
            x.loadAddress != y.loadAddress || x.name != y.name || x.blocks != y.blocks ||
            x.offset != y.offset)
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    if (size < 2)
        return 0;
    const size_t index = bytes[0] % std::size(kFormats);
    const disk::ImageFormat format = kFormats[index];
    const disk::DiskFormat diskFormat = *disk::DiskFormatOf(format);
    Disk& disk = DiskOf(index);
    disk::DiskImage& image = disk.image;
    // Zeros again where the last run cut the image short.
    image.bytes.resize(diskFormat.sizeWithErrors);
    std::span<const uint8_t> data(bytes + 2, size - 2);
    size_t blocks = 0;
    size_t end = 0;
    for (; blocks < disk.order.size() && !data.empty(); ++blocks) {
        const size_t n = std::min<size_t>(data.size(), 256);
        const size_t offset = static_cast<size_t>(disk.order[blocks]);
        std::copy_n(data.begin(), n, image.bytes.begin() + static_cast<ptrdiff_t>(offset));
        end = std::max(end, offset + n);
        data = data.subspan(n);
    }
    uint64_t fileSize = diskFormat.size;
    switch (bytes[1] & 3) {
        case fuzz::kWithErrorBytes:
            fileSize = diskFormat.sizeWithErrors;
            break;
        case fuzz::kEndsWithInput:
            fileSize = end;
            break;
        case fuzz::kOneByteShort:
            fileSize = diskFormat.size - 1;
            break;
    }

    // As the window loads it: the file whole (no format here reads less than the file with
    // its error bytes).
    image.bytes.resize(static_cast<size_t>(fileSize));
    image.size = fileSize;
    const disk::Directory held = disk::ReadDirectory(image);

    // As ListImage reads it: block by block from the file.
    const fuzz::MemoryImage reader(image.bytes);
    const disk::FileBlocks fileBlocks(reader, "fuzz", fileSize, format);
    const disk::Directory read = disk::ReadDirectory(fileBlocks);
    if (fileBlocks.failed() || !Same(held, read))
        __builtin_trap();
    for (const disk::DirectoryEntry& entry : held.entries)
        disk::ConvertGeosFile(image, entry);

    for (size_t i = 0; i < blocks; ++i) {
        const size_t offset = static_cast<size_t>(disk.order[i]);
        if (offset < image.bytes.size())
            std::fill_n(image.bytes.begin() + static_cast<ptrdiff_t>(offset),
                        std::min<size_t>(256, image.bytes.size() - offset), 0);
    }
    return 0;
}
