#include "disk/cmd_partitions.h"

#include <algorithm>
#include <string_view>

#include "disk/directory.h"
#include "disk/geometry.h"

namespace varnello::disk {

namespace {

constexpr int kFdTracks = 81;  // the last holds the system partition
// The system partition's signature: on the last track's sector 5, from byte 0xF0.
constexpr std::string_view kSignature = "CMD FD SERIES   ";
constexpr int kSignatureSector = 5;
constexpr int kSignatureAt = 0xF0;
// The partition table: four blocks from the last track's sector 8, eight 32-byte entries each;
// the first entry is the system partition's own.
constexpr int kTableSector = 8;
constexpr int kTableBlocks = 4;
constexpr int kEntrySize = 32;
constexpr int kEntriesPerBlock = kBlockSize / kEntrySize;
// Entry bytes: type, name, and start and size in 512-byte units, most significant byte first.
constexpr int kTypeAt = 2;
constexpr int kNameAt = 5;
constexpr int kStartAt = 21;
constexpr int kSizeAt = 29;
constexpr uint64_t kUnit = 512;

uint32_t BigEndian24(std::span<const uint8_t> bytes, int at) {
    const size_t i = static_cast<size_t>(at);
    return static_cast<uint32_t>(bytes[i]) << 16 | static_cast<uint32_t>(bytes[i + 1]) << 8 |
           bytes[i + 2];
}

std::span<const uint8_t> FdBlock(const DiskImage& image, int sectorsPerTrack, int track,
                                 int sector) {
    const uint64_t offset =
        (static_cast<uint64_t>(track - 1) * static_cast<uint64_t>(sectorsPerTrack) +
         static_cast<uint64_t>(sector)) *
        kBlockSize;
    if (offset + kBlockSize > image.bytes.size())
        return {};
    return std::span<const uint8_t>(image.bytes).subspan(static_cast<size_t>(offset), kBlockSize);
}

}  // namespace

PartitionTable ReadPartitionTable(const DiskImage& image) {
    PartitionTable table;
    const FormatInfo& row = FormatInfoOf(image.format);
    if (row.kind != FormatKind::Partitioned) {
        table.check = PartitionTableCheck::NotPartitioned;
        return table;
    }
    table.sectorsPerTrack = static_cast<int>(row.expectedSize / (uint64_t{kFdTracks} * kBlockSize));
    const std::span<const uint8_t> signature =
        FdBlock(image, table.sectorsPerTrack, kFdTracks, kSignatureSector);
    if (signature.empty() ||
        !std::equal(kSignature.begin(), kSignature.end(), signature.begin() + kSignatureAt)) {
        table.check = PartitionTableCheck::NoSignature;
        return table;
    }
    for (int block = 0; block < kTableBlocks; ++block) {
        const std::span<const uint8_t> bytes =
            FdBlock(image, table.sectorsPerTrack, kFdTracks, kTableSector + block);
        const uint64_t blockOffset =
            (static_cast<uint64_t>(kFdTracks - 1) * static_cast<uint64_t>(table.sectorsPerTrack) +
             kTableSector + static_cast<uint64_t>(block)) *
            kBlockSize;
        for (int slot = 0; !bytes.empty() && slot < kEntriesPerBlock; ++slot) {
            const std::span<const uint8_t> entry =
                bytes.subspan(static_cast<size_t>(slot) * kEntrySize, kEntrySize);
            const uint8_t type = entry[kTypeAt];
            if (type < static_cast<uint8_t>(PartitionType::Native) ||
                type > static_cast<uint8_t>(PartitionType::C1581Cpm))
                continue;  // empty, the system partition, or no kind read
            PartitionTable::Row partition;
            partition.partition.slot = block * kEntriesPerBlock + slot;
            partition.partition.type = static_cast<PartitionType>(type);
            partition.partition.offset = BigEndian24(entry, kStartAt) * kUnit;
            partition.partition.length = BigEndian24(entry, kSizeAt) * kUnit;
            partition.partition.beyondEnd =
                partition.partition.offset + partition.partition.length > image.bytes.size();
            std::copy_n(entry.begin() + kNameAt, partition.name.size(), partition.name.begin());
            partition.entryOffset = static_cast<int>(blockOffset) + slot * kEntrySize + kNameAt;
            table.rows.push_back(partition);
        }
    }
    return table;
}

Directory ReadPartitionDirectory(const DiskImage& image) {
    const PartitionTable table = ReadPartitionTable(image);
    Directory dir;
    for (const PartitionTable::Row& row : table.rows) {
        DirectoryEntry entry;
        entry.name = row.name;
        entry.blocks = static_cast<int>(row.partition.length / kBlockSize);
        const uint64_t first = row.partition.offset / kBlockSize;
        const uint64_t perTrack = static_cast<uint64_t>(table.sectorsPerTrack);
        entry.firstTrack = static_cast<int>(first / perTrack) + 1;
        entry.firstSector = static_cast<int>(first % perTrack);
        entry.offset = row.entryOffset;
        entry.partition = row.partition;
        dir.entries.push_back(entry);
    }
    return dir;
}

std::optional<DiskImage> OpenPartition(const DiskImage& image, const FdPartition& partition) {
    if (partition.beyondEnd || partition.offset + partition.length > image.bytes.size())
        return std::nullopt;
    DiskImage disk;
    switch (partition.type) {
        case PartitionType::Native:
            disk.format = ImageFormat::Dnp;
            disk.size = partition.length;
            break;
        case PartitionType::C1541:
            disk.format = ImageFormat::D64;
            disk.size = kD64Size;
            break;
        case PartitionType::C1571:
            disk.format = ImageFormat::D71;
            disk.size = kD71Size;
            break;
        case PartitionType::C1581:
        case PartitionType::C1581Cpm:
            disk.format = ImageFormat::D81;
            disk.size = kD81Size;
            break;
    }
    // Only the partition's own bytes: a 1541 partition is rounded up to whole 512-byte units,
    // and a damaged one may be shorter than its disk.
    const uint64_t held = std::min(partition.length, disk.size);
    const auto first = image.bytes.begin() + static_cast<std::ptrdiff_t>(partition.offset);
    disk.bytes.assign(first, first + static_cast<std::ptrdiff_t>(held));
    disk.fileName = image.fileName;
    disk.loaded = true;
    return disk;
}

}  // namespace varnello::disk
