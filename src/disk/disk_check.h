// Checking a disk for damage, read only: what its block maps, directory and file chains say of
// each other, and which blocks the image records as unreadable.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "disk/block_use.h"
#include "disk/directory.h"
#include "disk/disk_image.h"
#include "disk/sector_error.h"

namespace varnello::disk {

enum class FindingKind : uint8_t {
    UsedBlockFree,         // a block a file or the disk itself uses that the map calls free
    FreeBlockLost,         // used in the map, but nothing owns it
    CrossLinked,           // a block with two owners
    ChainLoops,            // a file's chain links back to one of its own blocks
    ChainLeavesDisk,       // a file's chain links to a block the image does not hold
    ChainUnreadable,       // a file's chain ends at a block that cannot be read
    BlockCountWrong,       // the directory's block count differs from the chain's
    DirectoryLoops,        // the directory chain links back to one of its blocks
    DirectoryLeavesTrack,  // the directory chain links off its track
    ReadError,             // a block the image records as bad
    MapCountWrong,         // a track's free count in the map differs from its bits
};

// One thing found. `track`/`sector` name the block; for a chain that loops or leaves the disk,
// the link it should not follow; for MapCountWrong only `track` counts.
struct Finding {
    FindingKind kind = FindingKind::ReadError;
    int track = 0;
    int sector = 0;
    std::vector<int> entries;           // directory entries that own the block, by index
    std::optional<SystemBlock> system;  // the disk's own block among its owners
    // BlockCountWrong: the directory's count and the chain's blocks. MapCountWrong: the count
    // byte and the track's free bits.
    int expected = 0;
    int found = 0;
    SectorError error = SectorError::None;  // ReadError and ChainUnreadable: why, when decoded
    uint8_t errorByte = 0;                  // ReadError: the image's error byte, when it has one
};

struct DiskCheck {
    bool hasBlockMap = false;  // false for containers: only their directory was read
    std::vector<Finding> findings;
};

// Checks `image`, whose directory is `dir` (as ReadDirectory reads it).
DiskCheck CheckDisk(const DiskImage& image, const Directory& dir);

}  // namespace varnello::disk
