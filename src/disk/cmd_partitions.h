// CMD FD disks (D1M, D2M, D4M): a table of partitions on the disk's last track, each partition
// a run of blocks holding a disk of its own (a 1541, 1571 or 1581 disk, or a native partition).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "disk/disk_image.h"
#include "disk/image_format.h"

namespace varnello::disk {

struct Directory;

enum class PartitionType : uint8_t {
    Native = 1,
    C1541 = 2,
    C1571 = 3,
    C1581 = 4,
    C1581Cpm = 5,
};

// A partition as its table entry places it.
struct FdPartition {
    int slot = 0;  // the entry's place in the table, 1 to 31: the partition's number
    PartitionType type = PartitionType::Native;
    uint64_t offset = 0;     // where its first block lies in the image
    uint64_t length = 0;     // its bytes
    bool beyondEnd = false;  // runs past the end of the image: never opened
};

enum class PartitionTableCheck {
    Read,
    NotPartitioned,  // not a CMD FD image
    NoSignature,     // the last track does not hold the system partition's signature
};

struct PartitionTable {
    PartitionTableCheck check = PartitionTableCheck::Read;
    int sectorsPerTrack = 0;  // of the FD disk: 40, 80 or 160
    struct Row {
        FdPartition partition;
        std::array<uint8_t, 16> name{};  // raw PETSCII, padded with 0xA0
        int entryOffset = 0;             // image offset of the entry's name
    };
    std::vector<Row> rows;  // table order; empty slots and the system partition left out
};

// Reads the partition table of a CMD FD image. Every entry is checked against the image's end.
PartitionTable ReadPartitionTable(const DiskImage& image);

// The partition table as a directory: a row for each partition, its size in blocks, its first
// block as the FD disk's track and sector.
Directory ReadPartitionDirectory(const DiskImage& image);

// The disk a partition holds, as an image of its own format (D64, D71, D81 or DNP) made of the
// partition's bytes only: a partition shorter than its disk leaves the rest of the disk outside
// the image. Nothing for a partition beyond the image's end.
std::optional<DiskImage> OpenPartition(const DiskImage& image, const FdPartition& partition);

}  // namespace varnello::disk
