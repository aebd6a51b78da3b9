#include "disk/block_use.h"

#include <algorithm>

#include "disk/block_maps.h"
#include "disk/chain_walk.h"
#include "disk/cpm_directory.h"
#include "disk/geometry.h"

namespace varnello::disk {

namespace {

int BlockNumber(int offset) {
    return offset / kBlockSize;
}

std::span<const uint8_t> BlockAt(const DiskImage& image, Layout layout, int track, int sector) {
    return image.Block(SectorOffset(layout, track, sector));
}

}  // namespace

bool IsDoubleSided(const DiskImage& image) {
    const std::optional<DiskFormat> format = DiskFormatOf(image.format, image.size);
    return format && format->layout == Layout::C1571 && format->tracks == kLastTrack;
}

int MappedTracks(const DiskImage& image) {
    const std::optional<DiskFormat> format = DiskFormatOf(image.format, image.size);
    if (!format)
        return 0;
    if (!IsGcr(image.format))
        return format->tracks;
    // A G64 holds as many tracks past 35 as it recorded.
    const Layout layout = format->layout;
    int tracks = std::min(kTracksPerSide, format->tracks);
    while (tracks < format->tracks &&
           static_cast<uint64_t>(SectorOffset(layout, tracks + 1, 0)) < image.bytes.size())
        ++tracks;
    return tracks;
}

std::vector<Allocation> ReadAllocation(const DiskImage& image) {
    const std::optional<DiskFormat> format = DiskFormatOf(image.format, image.size);
    const int tracks = MappedTracks(image);
    if (!format || tracks == 0)
        return {};
    const Layout layout = format->layout;
    std::vector<Allocation> blocks(
        static_cast<size_t>(BlockNumber(SectorOffset(layout, tracks, 0)) +
                            SectorsOnTrack(layout, tracks)),
        Allocation::Used);
    const auto mapBlock = [&](int track, int sector) {
        return BlockAt(image, layout, track, sector);
    };
    const std::vector<BlockMapPart> parts = MapPartsInUse(*format, mapBlock);
    for (int track = 1; track <= tracks; ++track) {
        const auto covers = [track](const BlockMapPart& part) {
            return part.firstTrack <= track && track <= part.lastTrack;
        };
        const auto part = std::find_if(parts.begin(), parts.end(), covers);
        const std::span<const uint8_t> map = part == parts.end()
                                                 ? std::span<const uint8_t>()
                                                 : mapBlock(part->block.track, part->block.sector);
        for (int sector = 0; sector < SectorsOnTrack(layout, track); ++sector) {
            Allocation& block =
                blocks[static_cast<size_t>(BlockNumber(SectorOffset(layout, track, sector)))];
            // Tracks no map covers (a G64's or 42-track disk's past 40) are Unmapped; those
            // whose map block lies beyond the image's end stay Used.
            if (part == parts.end()) {
                block = Allocation::Unmapped;
            } else if (const std::optional<bool> free =
                           SectorFreeInPart(*part, map, track, sector)) {
                block = *free ? Allocation::Free : Allocation::Used;
            }
        }
    }
    return blocks;
}

std::vector<uint8_t> ReadErrorBytes(const DiskImage& image) {
    const std::optional<DiskFormat> format = DiskFormatOf(image.format, image.size);
    if (!format || !IsSectorImage(image.format) ||
        BlockBytes(image.format, image.size) != format->sizeWithErrors)
        return {};
    // The blocks, then a byte for each.
    const uint64_t errorsAt = format->size;
    const uint64_t blocks = format->sizeWithErrors - format->size;
    if (image.bytes.size() < errorsAt + blocks)
        return {};
    const auto first = image.bytes.begin() + static_cast<ptrdiff_t>(errorsAt);
    return std::vector<uint8_t>(first, first + static_cast<ptrdiff_t>(blocks));
}

std::vector<OwnedBlock> SystemBlocks(const DiskImage& image) {
    const std::optional<DiskFormat> format = DiskFormatOf(image.format, image.size);
    if (!format)
        return {};
    const Layout layout = format->layout;
    std::vector<OwnedBlock> blocks;
    const auto add = [&](int track, int sector, SystemBlock kind) {
        const int offset = SectorOffset(layout, track, sector);
        if (!image.Block(offset).empty())
            blocks.push_back({BlockNumber(offset), kind});
    };
    add(format->header.track, format->header.sector, SystemBlock::Header);
    // The map blocks other than the header block (which holds a 1541's).
    const auto mapBlock = [&](int track, int sector) {
        return BlockAt(image, layout, track, sector);
    };
    for (const BlockMapPart& part : MapPartsInUse(*format, mapBlock)) {
        const TrackSector at = part.block;
        const bool listed = std::any_of(blocks.begin(), blocks.end(), [&](const OwnedBlock& b) {
            return b.block == BlockNumber(SectorOffset(layout, at.track, at.sector));
        });
        if (!listed)
            add(at.track, at.sector, SystemBlock::Map);
    }
    // The directory chain, as ReadDirectory walks it.
    VisitedBlocks visited;
    WalkChain(image, layout, format->firstDirectory.track, format->firstDirectory.sector, visited,
              DirectoryChainRules(*format), [&](const ChainBlock& block) {
                  blocks.push_back({BlockNumber(block.offset), SystemBlock::Directory});
              });
    return blocks;
}

namespace {

// The blocks of an entry's chains in the order they are read; `visited` is shared by them.
struct ChainedBlocks {
    std::vector<int> blocks;
    VisitedBlocks visited;
    bool unreadable = false;  // a chain ended at a block that cannot be read
};

// Follows a chain of blocks from track/sector as ReadFileChain does, appending each block read.
void FollowChain(const DiskImage& image, int track, int sector, ChainedBlocks& chains) {
    const ChainStop stop = WalkChain(
        image, image.layout(), track, sector, chains.visited, {},
        [&](const ChainBlock& block) { chains.blocks.push_back(BlockNumber(block.offset)); });
    chains.unreadable = chains.unreadable || stop.end == ChainEnd::Unreadable;
}

// The blocks of an entry's data, as EntryBlocks describes them.
ChainedBlocks DataBlocks(const DiskImage& image, const DirectoryEntry& entry) {
    const Layout layout = image.layout();
    ChainedBlocks chains;
    // A GEOS file's info block: bytes 21 and 22 of its directory entry, 16 after the name.
    const bool geosFile = entry.geosType >= 1 && entry.geosType <= 14;  // the GEOS file types
    const uint64_t at = static_cast<uint64_t>(entry.offset) + 16;
    if (geosFile && image.Byte(at) != 0) {
        const int offset = SectorOffset(layout, image.Byte(at), image.Byte(at + 1));
        if (!image.Block(offset).empty() && image.BlockError(offset) == SectorError::None) {
            chains.visited.Add(offset);
            chains.blocks.push_back(BlockNumber(offset));
        }
    }
    const size_t chainStart = chains.blocks.size();
    FollowChain(image, entry.firstTrack, entry.firstSector, chains);
    // A GEOS record file (structure byte 1, 18 after the name) whose index block has the links
    // 0x00 0xFF: the records' chains, track and sector pairs from byte 2.
    const bool recordFile = geosFile && image.Byte(static_cast<uint64_t>(entry.offset) + 18) == 1;
    if (recordFile && chains.blocks.size() == chainStart + 1) {
        const std::span<const uint8_t> index = image.Block(chains.blocks[chainStart] * kBlockSize);
        if (index[0] == 0x00 && index[1] == 0xFF) {
            for (size_t j = 2; j + 1 < index.size(); j += 2) {
                if (index[j] != 0)
                    FollowChain(image, index[j], index[j + 1], chains);
            }
        }
    }
    return chains;
}

// A relative file's side-sector chain starts at bytes 21 and 22 of its entry, 16 after the name.
bool HasSideSectors(const DiskImage& image, const DirectoryEntry& entry) {
    return (entry.type & 7) == 4 && !entry.stored && !IsContainer(image.format) &&
           image.Byte(static_cast<uint64_t>(entry.offset) + 16) != 0;
}

}  // namespace

std::vector<int> EntryBlocks(const DiskImage& image, const DirectoryEntry& entry) {
    // A CP/M file's sectors, in the order its records run.
    if (entry.stored && entry.stored->cpm) {
        std::vector<int> blocks;
        for (const int offset : CpmFileSectors(*entry.stored->cpm)) {
            if (!image.Block(offset).empty())
                blocks.push_back(BlockNumber(offset));
        }
        return blocks;
    }
    if (entry.stored || entry.partition || IsContainer(image.format))
        return {};
    const Layout layout = image.layout();
    if (IsPartition(image, entry)) {
        // A range of whole blocks from the first, in track and sector order.
        std::vector<int> blocks;
        const int first = SectorOffset(layout, entry.firstTrack, entry.firstSector);
        for (int i = 0; first >= 0 && i < entry.blocks; ++i) {
            const int offset = first + i * kBlockSize;
            if (image.Block(offset).empty())
                break;
            blocks.push_back(BlockNumber(offset));
        }
        return blocks;
    }
    // No data: the program reads no chain from such an entry.
    if (entry.firstTrack == 0)
        return {};
    return DataBlocks(image, entry).blocks;
}

std::vector<int> SideSectorBlocks(const DiskImage& image, const DirectoryEntry& entry) {
    if (!HasSideSectors(image, entry))
        return {};
    const uint64_t at = static_cast<uint64_t>(entry.offset) + 16;
    ChainedBlocks chains;
    FollowChain(image, image.Byte(at), image.Byte(at + 1), chains);
    return chains.blocks;
}

std::optional<HeldBlocks> CountHeldBlocks(const DiskImage& image, const DirectoryEntry& entry) {
    if (entry.stored || entry.partition || entry.nativeDirectory || IsContainer(image.format) ||
        IsPartition(image, entry) || entry.firstTrack == 0 ||
        image.Block(SectorOffset(image.layout(), entry.firstTrack, entry.firstSector)).empty())
        return std::nullopt;
    ChainedBlocks chains = DataBlocks(image, entry);
    // The directory counts a relative file's side sectors with the file.
    if (HasSideSectors(image, entry)) {
        const uint64_t at = static_cast<uint64_t>(entry.offset) + 16;
        FollowChain(image, image.Byte(at), image.Byte(at + 1), chains);
    }
    return HeldBlocks{static_cast<int>(chains.blocks.size()), chains.unreadable};
}

}  // namespace varnello::disk
