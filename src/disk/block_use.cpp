#include "disk/block_use.h"

#include <algorithm>

#include "disk/chain_walk.h"
#include "disk/geometry.h"

namespace varnello::disk {

namespace {

constexpr int kD71ErrorsSize = kD71Size + kD71Size / kBlockSize;

int BlockNumber(int offset) {
    return offset / kBlockSize;
}

// Marks the blocks of tracks `low` to `high` from a map block of `perTrack` bytes a track from
// byte `first`: a count byte, then a bit per sector, 1 for free, sector 0 in bit 0 of the
// first byte.
void ReadBitmaps(std::span<const uint8_t> map, size_t first, size_t perTrack, bool countFirst,
                 int low, int high, Layout layout, std::vector<Allocation>& blocks) {
    for (int track = low; track <= high; ++track) {
        const size_t at =
            first + perTrack * static_cast<size_t>(track - low) + (countFirst ? 1 : 0);
        for (int sector = 0; sector < SectorsOnTrack(layout, track); ++sector) {
            const size_t byte = at + static_cast<size_t>(sector / 8);
            const size_t block =
                static_cast<size_t>(BlockNumber(SectorOffset(layout, track, sector)));
            if (map.empty() || byte >= map.size() || block >= blocks.size())
                continue;
            blocks[block] = (map[byte] >> (sector % 8)) & 1 ? Allocation::Free : Allocation::Used;
        }
    }
}

std::span<const uint8_t> BlockAt(const DiskImage& image, Layout layout, int track, int sector) {
    return image.Block(SectorOffset(layout, track, sector));
}

}  // namespace

bool IsDoubleSided(const DiskImage& image) {
    if (image.format == ImageFormat::G71)
        return true;
    return (image.format == ImageFormat::D64 || image.format == ImageFormat::D71) &&
           (image.size == static_cast<uint64_t>(kD71Size) ||
            image.size == static_cast<uint64_t>(kD71ErrorsSize));
}

int MappedTracks(const DiskImage& image) {
    if (IsContainer(image.format))
        return 0;
    const Layout layout = image.layout();
    switch (image.format) {
        case ImageFormat::D64:
        case ImageFormat::D71:
        case ImageFormat::G71:
            return IsDoubleSided(image) ? kLastTrack : kTracksPerSide;
        case ImageFormat::G64: {
            int tracks = kTracksPerSide;
            while (tracks < LastTrack(layout) &&
                   static_cast<uint64_t>(SectorOffset(layout, tracks + 1, 0)) < image.bytes.size())
                ++tracks;
            return tracks;
        }
        default:
            return LastTrack(layout);
    }
}

std::vector<Allocation> ReadAllocation(const DiskImage& image) {
    const int tracks = MappedTracks(image);
    if (tracks == 0)
        return {};
    const Layout layout = image.layout();
    std::vector<Allocation> blocks(
        static_cast<size_t>(BlockNumber(SectorOffset(layout, tracks, 0)) +
                            SectorsOnTrack(layout, tracks)),
        Allocation::Used);
    switch (layout) {
        case Layout::C1571:
        case Layout::C1541Extended:
            // 18/0: four bytes a track from byte 4, a count and three bytes of bits. Tracks
            // beyond 35 of a G64 are in no map.
            for (int track = kTracksPerSide + 1; track <= tracks && !IsDoubleSided(image);
                 ++track) {
                for (int sector = 0; sector < SectorsOnTrack(layout, track); ++sector)
                    blocks[static_cast<size_t>(BlockNumber(SectorOffset(layout, track, sector)))] =
                        Allocation::Unmapped;
            }
            ReadBitmaps(BlockAt(image, layout, 18, 0), 4, 4, true, 1, kTracksPerSide, layout,
                        blocks);
            // The second side's bits on 53/0, three bytes a track; its counts stay on 18/0.
            if (IsDoubleSided(image))
                ReadBitmaps(BlockAt(image, layout, 53, 0), 0, 3, false, kTracksPerSide + 1,
                            kLastTrack, layout, blocks);
            break;
        case Layout::C1581:
            // 40/1 and 40/2: six bytes a track from byte 16, a count and five bytes of bits.
            ReadBitmaps(BlockAt(image, layout, 40, 1), 16, 6, true, 1, 40, layout, blocks);
            ReadBitmaps(BlockAt(image, layout, 40, 2), 16, 6, true, 41, 80, layout, blocks);
            break;
        case Layout::C8050:
        case Layout::C8250:
            // 38/0, 38/3, 38/6, 38/9: 50 tracks each, five bytes a track from byte 6.
            for (int low = 1, sector = 0; low <= tracks; low += 50, sector += 3)
                ReadBitmaps(BlockAt(image, layout, 38, sector), 6, 5, true, low,
                            std::min(low + 49, tracks), layout, blocks);
            break;
    }
    return blocks;
}

std::vector<uint8_t> ReadErrorBytes(const DiskImage& image) {
    if (image.format != ImageFormat::D64 && image.format != ImageFormat::D71)
        return {};
    // 35 and 40 tracks of a 1541, and a 1571 disk: the blocks, then a byte for each.
    constexpr int kBlockCounts[] = {kD64Size / kBlockSize, 768, kD71Size / kBlockSize};
    for (const int blocks : kBlockCounts) {
        const uint64_t errorsAt = static_cast<uint64_t>(blocks) * kBlockSize;
        if (image.size == errorsAt + static_cast<uint64_t>(blocks) &&
            image.bytes.size() >= errorsAt + static_cast<uint64_t>(blocks)) {
            const auto first = image.bytes.begin() + static_cast<ptrdiff_t>(errorsAt);
            return std::vector<uint8_t>(first, first + blocks);
        }
    }
    return {};
}

std::vector<OwnedBlock> SystemBlocks(const DiskImage& image) {
    const std::optional<DiskFormat> format = DiskFormatOf(image.format);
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
    switch (layout) {
        case Layout::C1571:
        case Layout::C1541Extended:
            if (IsDoubleSided(image))
                add(53, 0, SystemBlock::Map);
            break;  // the first side's map is in the header block
        case Layout::C1581:
            add(40, 1, SystemBlock::Map);
            add(40, 2, SystemBlock::Map);
            break;
        case Layout::C8050:
        case Layout::C8250:
            for (int sector = 0; sector < (layout == Layout::C8050 ? 6 : 12); sector += 3)
                add(38, sector, SystemBlock::Map);
            break;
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

}  // namespace

std::vector<int> EntryBlocks(const DiskImage& image, const DirectoryEntry& entry) {
    if (entry.stored || IsContainer(image.format))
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

std::optional<HeldBlocks> CountHeldBlocks(const DiskImage& image, const DirectoryEntry& entry) {
    if (entry.stored || IsContainer(image.format) || IsPartition(image, entry) ||
        entry.firstTrack == 0 ||
        image.Block(SectorOffset(image.layout(), entry.firstTrack, entry.firstSector)).empty())
        return std::nullopt;
    ChainedBlocks chains = DataBlocks(image, entry);
    // A relative file's side sectors are a chain of their own from bytes 21 and 22 of its
    // entry, 16 after the name; the directory counts them with the file.
    const uint64_t at = static_cast<uint64_t>(entry.offset) + 16;
    if ((entry.type & 7) == 4 && image.Byte(at) != 0)
        FollowChain(image, image.Byte(at), image.Byte(at + 1), chains);
    return HeldBlocks{static_cast<int>(chains.blocks.size()), chains.unreadable};
}

}  // namespace varnello::disk
