// CMD disks: an FD disk's partition table, every partition opened as its disk, and a native
// partition's directory, sub-directories and block map.
//
// Input: an option byte (bits 0-1: DNP, D1M, D2M or D4M; bit 2: an FD's signature written
// over whatever the input puts there; bits 3-4: a DNP's tracks less one), then the bytes.
// A DNP's bytes go from its header block (1/1) on. An FD's first twelve blocks go to its last
// track, where the signature and the partition table lie; the rest to the disk's first blocks,
// where partitions start.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "disk/block_use.h"
#include "disk/cmd_partitions.h"
#include "disk/directory.h"
#include "disk/geometry.h"
#include "viewer/image_open.h"

namespace {

using namespace varnello;

constexpr size_t kSystemBlocks = 12;
constexpr std::string_view kSignature = "CMD FD SERIES   ";

// A disk and its sub-directories a few levels down, each read as the window lists it; what a
// block map reads of it too.
void ReadDisk(const disk::DiskImage& image) {
    const disk::Directory root = disk::ReadDirectory(image);
    viewer::ListingOf(root, image.format);
    disk::ReadAllocation(image);
    disk::SystemBlocks(image);
    std::vector<disk::Directory> level = {root};
    for (int depth = 0; depth < 3 && !level.empty(); ++depth) {
        std::vector<disk::Directory> next;
        for (const disk::Directory& dir : level) {
            for (const disk::DirectoryEntry& entry : dir.entries) {
                disk::EntryBlocks(image, entry);
                disk::CountHeldBlocks(image, entry);
                const std::optional<disk::Subdirectory> sub = disk::SubdirectoryOf(image, entry);
                if (sub && next.size() < 4)
                    next.push_back(disk::ReadDirectory(image, *sub));
            }
        }
        level = std::move(next);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    if (size < 1)
        return 0;
    constexpr disk::ImageFormat kFormats[] = {disk::ImageFormat::Dnp, disk::ImageFormat::D1M,
                                              disk::ImageFormat::D2M, disk::ImageFormat::D4M};
    const disk::ImageFormat format = kFormats[bytes[0] & 3];
    const std::span<const uint8_t> input(bytes + 1, size - 1);

    if (format == disk::ImageFormat::Dnp) {
        disk::DiskImage image;
        image.format = format;
        image.loaded = true;
        const size_t tracks = 1 + (bytes[0] >> 3 & 3);
        image.bytes.assign(tracks * disk::kNativeTrackSize, 0);
        const size_t n = std::min(input.size(), image.bytes.size() - disk::kBlockSize);
        std::copy_n(input.begin(), n, image.bytes.begin() + disk::kBlockSize);
        image.size = image.bytes.size();
        ReadDisk(image);
        return 0;
    }

    // One image a size, made once: a run writes its bytes and clears them again, which is much
    // faster than a fresh D4M each run.
    static std::array<disk::DiskImage, 3> images;
    disk::DiskImage& image = images[(bytes[0] & 3) - 1];
    const uint64_t diskSize = disk::FormatInfoOf(format).expectedSize;
    image.format = format;
    image.loaded = true;
    image.bytes.resize(diskSize);
    image.size = diskSize;
    const size_t systemTrack = diskSize / 81 * 80;
    const size_t head = std::min(input.size(), kSystemBlocks * disk::kBlockSize);
    std::copy_n(input.begin(), head, image.bytes.begin() + static_cast<ptrdiff_t>(systemTrack));
    const size_t rest = std::min(input.size() - head, systemTrack);
    std::copy_n(input.begin() + static_cast<ptrdiff_t>(head), rest, image.bytes.begin());
    if (bytes[0] & 4) {
        std::copy(kSignature.begin(), kSignature.end(),
                  image.bytes.begin() + static_cast<ptrdiff_t>(systemTrack + 5 * 256 + 0xF0));
    }
    struct Clear {
        disk::DiskImage& image;
        size_t systemTrack;
        size_t rest;
        ~Clear() {
            std::fill_n(image.bytes.begin() + static_cast<ptrdiff_t>(systemTrack),
                        kSystemBlocks * disk::kBlockSize, 0);
            std::fill_n(image.bytes.begin(), rest, 0);
        }
    } clear{image, systemTrack, rest};

    const disk::PartitionTable table = disk::ReadPartitionTable(image);
    const disk::Directory dir = disk::ReadDirectory(image);
    viewer::ListingOf(dir, format);
    if (dir.entries.size() != table.rows.size())
        __builtin_trap();
    for (const disk::DirectoryEntry& entry : dir.entries) {
        const std::optional<disk::DiskImage> opened = disk::OpenPartition(image, *entry.partition);
        if (!opened) {
            if (!entry.partition->beyondEnd)
                __builtin_trap();
            continue;
        }
        // Only the partition's own bytes, all of them inside the FD image.
        if (entry.partition->beyondEnd || opened->bytes.size() > entry.partition->length ||
            entry.partition->offset + opened->bytes.size() > image.bytes.size())
            __builtin_trap();
        ReadDisk(*opened);
    }
    return 0;
}
