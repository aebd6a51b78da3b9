// What a disk says of each of its blocks: free or used in its block maps, the error byte an
// image may carry for it, and which blocks the directory and each file take.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "disk/directory.h"
#include "disk/disk_image.h"
#include "disk/image_format.h"

namespace varnello::disk {

// Tracks of the disk as drawn: a D64's 35 (70 for the size of a D71), a G64's as decoded (35 to
// 42), every track of the other formats; 0 for containers.
int MappedTracks(const DiskImage& image);

// Whether a 1541/1571 image has a second side: a G71, or a D64 or D71 of a D71's size (with or
// without its error bytes).
bool IsDoubleSided(const DiskImage& image);

enum class Allocation : uint8_t {
    Used,
    Free,
    Unmapped,  // no block map covers the block (a G64's tracks 36 to 42)
};

// What the block maps say of each block, indexed by block number (its SectorOffset / 256) over
// the first MappedTracks tracks. A map block beyond the image's end leaves its tracks Used.
std::vector<Allocation> ReadAllocation(const DiskImage& image);

// The error byte of each block of a D64 or D71 that carries them (one a block after the last,
// 1 = read without error), indexed by block number; empty for any other image.
std::vector<uint8_t> ReadErrorBytes(const DiskImage& image);

// Boot: a C128 boot sector and the blocks it loads, which no directory entry names.
enum class SystemBlock : uint8_t { Header, Map, Directory, Boot };

struct OwnedBlock {
    int block = 0;  // block number: SectorOffset / 256
    SystemBlock kind = SystemBlock::Directory;
};

// The header block, the block maps and the directory blocks of the disk (the directory as its
// walk reads it: each block once, never off the directory track). Blocks beyond the image's end
// are left out.
std::vector<OwnedBlock> SystemBlocks(const DiskImage& image);

// The block numbers of an entry in the order they are read, each inside the image and at most
// once: for a 1581 partition its range of blocks; none for an entry whose first track is 0;
// else a GEOS file's info block (when its track is not 0), then the chain from the first block as
// ReadFileChain follows it (also from the directory track, as a file is written out; it stops at a
// bad link, a block already read or one that cannot be read), and for a GEOS record file whose
// first block is its record index, each record's chain in turn.
std::vector<int> EntryBlocks(const DiskImage& image, const DirectoryEntry& entry);

// The side sectors of a relative file (the chain from bytes 21 and 22 of its entry), each inside
// the image and at most once; none for any other entry. They are the file's, though no read of
// its data passes them.
std::vector<int> SideSectorBlocks(const DiskImage& image, const DirectoryEntry& entry);

struct HeldBlocks {
    int blocks = 0;
    bool unreadable = false;  // a chain ended at a block that cannot be read: it may hold more
};

// The blocks an entry's file holds, to set against the directory's count: those of EntryBlocks
// and a relative file's side sectors. None for an entry that has no chain: first track 0, a
// first block that does not lie in the image, a 1581 partition, a container's file, a native
// sub-directory or a CMD FD partition.
std::optional<HeldBlocks> CountHeldBlocks(const DiskImage& image, const DirectoryEntry& entry);

}  // namespace varnello::disk
