// Following a chain of linked blocks: files, GEOS records and directories are all read this way.
// Each block is read at most once, so a walk ends however the links loop.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "disk/disk_image.h"
#include "disk/geometry.h"
#include "disk/image_format.h"
#include "disk/sector_error.h"

namespace varnello::disk {

class FileBlocks;

// How a chain of blocks ended.
enum class ChainEnd {
    LastBlock,      // at a block whose link track is 0
    BadLink,        // at a link to a block that does not exist or lies beyond the image's end
    RepeatedBlock,  // at a link to a block already read: the chain loops
    Unreadable,     // at a block that could not be read: not decoded, or marked by its error byte
};

// The blocks a walk has read, by image offset. Blocks handed out lie inside the image, so the
// set holds at most one flag per block of the image.
class VisitedBlocks {
  public:
    bool Contains(int offset) const {
        const size_t block = static_cast<size_t>(offset / kBlockSize);
        return block < seen_.size() && seen_[block];
    }
    void Add(int offset) {
        const size_t block = static_cast<size_t>(offset / kBlockSize);
        if (block >= seen_.size())
            seen_.resize(block + 1);
        seen_[block] = true;
    }

  private:
    std::vector<bool> seen_;
};

// What a walk does beyond following links.
struct ChainRules {
    // Read blocks that could not be read all the same: a directory is listed as far as its
    // links lead, whatever its blocks' recorded state.
    bool readUnreadable = false;
    // When not 0, the walk stays on this track at sectors from `lowestSector` on (the directory's
    // rule); a link elsewhere ends it as at the last block.
    int onlyTrack = 0;
    int lowestSector = 0;
};

// The directory's chain: blocks of the directory track from the first directory sector on. A
// native partition's directories have no track of their own: their blocks lie anywhere.
inline ChainRules DirectoryChainRules(const DiskFormat& format) {
    if (format.layout == Layout::CmdNative)
        return {.readUnreadable = true};
    return {.readUnreadable = true,
            .onlyTrack = format.firstDirectory.track,
            .lowestSector = format.firstDirectory.sector};
}

// One block as the walk reads it.
struct ChainBlock {
    int track = 0;
    int sector = 0;
    int offset = 0;                  // in the image
    std::span<const uint8_t> bytes;  // all 256, the link first
};

// How and where a walk ended.
struct ChainStop {
    ChainEnd end = ChainEnd::LastBlock;
    int blocks = 0;  // blocks read
    // The link the walk did not follow: for LastBlock track 0 and the last block's sector byte
    // (the index of its last used byte); else the block that could not be read, the first
    // block itself when that could not be read.
    int track = 0;
    int sector = 0;
    SectorError error = SectorError::None;  // Unreadable: why
};

// Why a block cannot be read. A file read block by block is only walked for its directory,
// which reads every block, so it records nothing.
inline SectorError BlockErrorOf(const DiskImage& image, int offset) {
    return image.BlockError(offset);
}
inline SectorError BlockErrorOf(const FileBlocks&, int) {
    return SectorError::None;
}

// Walks the chain from `track`/`sector` of `image` (DiskImage or FileBlocks), calling
// `visit(const ChainBlock&)` for each block read, in order. The first block is read whatever
// its track (track 0 of a 1541 or 1571 is addressed like track 1); after it, a link track 0
// ends the walk. A link to a block that does not exist or lies beyond the image, to a block in
// `visited` or to one that cannot be read ends it too. Blocks read are added to `visited`, which
// a caller may share between walks.
template <class Image, class Visit>
ChainStop WalkChain(const Image& image, Layout layout, int track, int sector,
                    VisitedBlocks& visited, const ChainRules& rules, Visit&& visit) {
    ChainStop stop;
    for (bool first = true;; first = false) {
        stop.track = track;
        stop.sector = sector;
        if (!first && track == 0)
            return stop;
        if (!first && rules.onlyTrack != 0 &&
            (track != rules.onlyTrack || sector < rules.lowestSector))
            return stop;
        const int offset = SectorOffset(layout, track, sector);
        const std::span<const uint8_t> block = image.Block(offset);
        if (block.empty()) {
            stop.end = ChainEnd::BadLink;
            return stop;
        }
        if (visited.Contains(offset)) {
            stop.end = ChainEnd::RepeatedBlock;
            return stop;
        }
        if (!rules.readUnreadable) {
            if (const SectorError error = BlockErrorOf(image, offset); error != SectorError::None) {
                stop.end = ChainEnd::Unreadable;
                stop.error = error;
                return stop;
            }
        }
        visited.Add(offset);
        ++stop.blocks;
        visit(ChainBlock{track, sector, offset, block});
        track = block[0];
        sector = block[1];
    }
}

}  // namespace varnello::disk
