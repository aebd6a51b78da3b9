/*
 * Checks a disk image for damage by working out who owns each block and setting that against the
 * block map, the chains and the read errors. CheckDisk runs the steps, and each one appends to the
 * same list of findings. System blocks are claimed before the directory entries' blocks, so a file
 * that runs into one is reported against it. The pass over the blocks needs every claim to be in
 * already. The stop of each entry's chain is worked out once and serves both the claims and the
 * later chain check.
 */
#include "disk/disk_check.h"

#include <algorithm>

#include "disk/block_maps.h"
#include "disk/chain_walk.h"
#include "disk/geometry.h"

namespace varnello::disk {

namespace {

// Entries are known by their index in the directory, which starts at 0, so a negative value can't
// be mistaken for one.
constexpr int kNoEntry = -1;

// Who owns a block: the disk itself, a directory entry, or nobody.
struct Owner {
    std::optional<SystemBlock> system;
    int entry = kNoEntry;
    bool owned() const { return system || entry != kNoEntry; }
};

// Where each block number lies, over the mapped tracks.
std::vector<TrackSector> BlockPlaces(Layout layout, int tracks) {
    // The reverse of SectorOffset: indexed by block number, so that a finding about a block can
    // name its track and sector.
    std::vector<TrackSector> places;
    for (int track = 1; track <= tracks; ++track) {
        for (int sector = 0; sector < SectorsOnTrack(layout, track); ++sector) {
            const size_t block =
                static_cast<size_t>(SectorOffset(layout, track, sector) / kBlockSize);
            // Grown on demand, so the tracks' block numbers need not come in rising order.
            if (block >= places.size())
                places.resize(block + 1);
            places[block] = {track, sector};
        }
    }
    return places;
}

Finding At(FindingKind kind, TrackSector place) {
    Finding finding;
    finding.kind = kind;
    finding.track = place.track;
    finding.sector = place.sector;
    return finding;
}

// An owner with no entry leaves the list of entries empty, so a finding about an unowned block
// names nobody.
void AddOwners(Finding& finding, const Owner& owner) {
    finding.system = owner.system;
    if (owner.entry != kNoEntry)
        finding.entries.push_back(owner.entry);
}

// Hands out blocks to their owners, noting each block claimed twice.
class Owners {
  public:
    // Keeps references to places and findings, so both must outlive this object. Blocks must equal
    // the size of places, because Claim indexes both with the same number after one range check.
    Owners(size_t blocks, const std::vector<TrackSector>& places, std::vector<Finding>& findings)
        : owners_(blocks), places_(places), findings_(findings) {}

    void Claim(int block, Owner claimant) {
        if (block < 0 || static_cast<size_t>(block) >= owners_.size())
            return;
        // The first claimant stays the owner; later ones only produce findings. If entries 0, 2
        // and 5 claim one block in that order, the findings name 0 and 2, then 0 and 5.
        Owner& owner = owners_[static_cast<size_t>(block)];
        if (!owner.owned()) {
            owner = claimant;
            return;
        }
        if (owner.system && claimant.system)
            return;  // the header block that also holds the map
        Finding finding = At(FindingKind::CrossLinked, places_[static_cast<size_t>(block)]);
        AddOwners(finding, owner);
        // Reached with a system claimant only when an entry got there first, which the order of
        // claims in CheckDisk rules out.
        if (claimant.system)
            finding.system = claimant.system;
        if (claimant.entry != kNoEntry)
            finding.entries.push_back(claimant.entry);
        findings_.push_back(std::move(finding));
    }

    const std::vector<Owner>& owners() const { return owners_; }

  private:
    std::vector<Owner> owners_;
    const std::vector<TrackSector>& places_;
    std::vector<Finding>& findings_;
};

void CheckDirectoryChain(const DiskImage& image, const DiskFormat& format,
                         std::vector<Finding>& findings) {
    VisitedBlocks visited;
    const ChainRules rules = DirectoryChainRules(format);
    // The visitor does nothing, as only the way the walk ends matters here. An unreadable
    // directory block gives no finding at this point; read errors are gathered block by block in
    // CheckDisk.
    const ChainStop stop =
        WalkChain(image, format.layout, format.firstDirectory.track, format.firstDirectory.sector,
                  visited, rules, [](const ChainBlock&) {});
    const TrackSector link{stop.track, stop.sector};
    if (stop.end == ChainEnd::RepeatedBlock)
        findings.push_back(At(FindingKind::DirectoryLoops, link));
    else if (stop.end == ChainEnd::BadLink || (stop.end == ChainEnd::LastBlock && stop.track != 0))
        findings.push_back(At(FindingKind::DirectoryLeavesTrack, link));
}

// How each entry's chain from its first block ends; nothing for an entry without a chain.
std::vector<std::optional<ChainStop>> ChainStops(const DiskImage& image, const Directory& dir,
                                                 Layout layout) {
    // Runs parallel to dir.entries: an empty element keeps the indexes in step for entries without
    // a chain.
    std::vector<std::optional<ChainStop>> stops;
    stops.reserve(dir.entries.size());
    for (const DirectoryEntry& entry : dir.entries) {
        if (!CountHeldBlocks(image, entry)) {
            stops.emplace_back();
            continue;
        }
        // A fresh set for each entry, so that a repeated block means this chain loops. Blocks
        // shared between two files are found by Owners instead.
        VisitedBlocks visited;
        stops.push_back(WalkChain(image, layout, entry.firstTrack, entry.firstSector, visited, {},
                                  [](const ChainBlock&) {}));
    }
    return stops;
}

void CheckFileChains(const DiskImage& image, const Directory& dir,
                     const std::vector<std::optional<ChainStop>>& stops,
                     std::vector<Finding>& findings) {
    for (size_t i = 0; i < dir.entries.size(); ++i) {
        const DirectoryEntry& entry = dir.entries[i];
        if (!stops[i])
            continue;  // no chain of its own
        const ChainStop& stop = *stops[i];
        // Has a value whenever stops[i] has one, since ChainStops asked the same question of the
        // same entry; the dereferences below depend on that.
        const std::optional<HeldBlocks> held = CountHeldBlocks(image, entry);
        // Starts as a wrong block count at the place where the chain stopped, and the switch then
        // changes the kind for a broken chain. A file therefore gets at most one finding here.
        Finding finding = At(FindingKind::BlockCountWrong, {stop.track, stop.sector});
        finding.entries.push_back(static_cast<int>(i));
        finding.expected = entry.blocks;
        finding.found = held->blocks;
        switch (stop.end) {
            case ChainEnd::LastBlock:
                // This continue belongs to the for loop and drops the finding. With 12 blocks in
                // the entry and 10 in the chain it is kept, as expected 12 and found 10, and moved
                // to the file's first block.
                if (held->blocks == entry.blocks || held->unreadable)
                    continue;
                finding.track = entry.firstTrack;
                finding.sector = entry.firstSector;
                break;
            case ChainEnd::RepeatedBlock:
                finding.kind = FindingKind::ChainLoops;
                break;
            case ChainEnd::BadLink:
                finding.kind = FindingKind::ChainLeavesDisk;
                break;
            case ChainEnd::Unreadable:
                finding.kind = FindingKind::ChainUnreadable;
                finding.error = stop.error;
                break;
        }
        findings.push_back(std::move(finding));
    }
}

// Tracks whose count byte differs from their bits (sectors past the track's last ignored).
void CheckMapCounts(const DiskImage& image, const DiskFormat& format, int tracks,
                    std::vector<Finding>& findings) {
    const auto mapBlock = [&](int track, int sector) {
        return image.Block(SectorOffset(format.layout, track, sector));
    };
    for (const BlockMapPart& part : MapPartsInUse(format, mapBlock)) {
        // A part without count bytes has nothing to compare its bits with.
        if (!part.counted)
            continue;
        const std::span<const uint8_t> map = mapBlock(part.block.track, part.block.sector);
        for (int track = part.firstTrack; track <= part.lastTrack && track <= tracks; ++track) {
            // The count byte comes first in a track's group: with firstByte 4, bytesPerTrack 4 and
            // firstTrack 1, track 18 has its count at 4 + 4 * 17 = 72.
            const size_t at = static_cast<size_t>(part.firstByte) +
                              static_cast<size_t>(part.bytesPerTrack) *
                                  static_cast<size_t>(track - part.firstTrack);
            // Also ends the loop for a map block that could not be fetched, whose span is empty.
            if (at >= map.size())
                break;
            int bits = 0;
            for (int sector = 0; sector < SectorsOnTrack(format.layout, track); ++sector)
                bits += SectorFreeInPart(part, map, track, sector).value_or(false) ? 1 : 0;
            if (bits == map[at])
                continue;
            // Sector 0 stands for the track as a whole. Expected is the stored count, found is the
            // number of free bits.
            Finding finding = At(FindingKind::MapCountWrong, {track, 0});
            finding.expected = map[at];
            finding.found = bits;
            findings.push_back(std::move(finding));
        }
    }
}

}  // namespace

// A CP/M disk's files are not in its directory: its used blocks are not set against owners.
DiskCheck CheckDisk(const DiskImage& image, const Directory& dir) {
    DiskCheck check;
    const std::optional<DiskFormat> format = DiskFormatOf(image.format, image.size);
    const int tracks = MappedTracks(image);
    if (!format || tracks == 0)
        return check;
    check.hasBlockMap = true;
    const Layout layout = format->layout;
    const std::vector<TrackSector> places = BlockPlaces(layout, tracks);
    const std::vector<Allocation> allocation = ReadAllocation(image);
    const std::vector<uint8_t> errorBytes = ReadErrorBytes(image);
    std::vector<Finding>& findings = check.findings;

    if (layout != Layout::CmdNative)
        CheckDirectoryChain(image, *format, findings);

    // Owners: the disk's own blocks first, then each entry's.
    Owners owners(places.size(), places, findings);
    for (const OwnedBlock& block : SystemBlocks(image))
        owners.Claim(block.block, {.system = block.kind});
    // A double-sided 1571 disk keeps its second side's map on track 53 and writes nothing else
    // there: the drive allocates the whole track.
    if (IsDoubleSided(image)) {
        // The map block on this track may have been claimed above already; Claim lets two system
        // claims on one block pass without a finding.
        for (int sector = 0; sector < SectorsOnTrack(layout, 53); ++sector)
            owners.Claim(SectorOffset(layout, 53, sector) / kBlockSize,
                         {.system = SystemBlock::Map});
    }
    // A GEOS disk's off-page directory block, named by its header.
    if (dir.geosDisk) {
        const int header = SectorOffset(layout, format->header.track, format->header.sector);
        const std::span<const uint8_t> bytes = image.Block(header);
        // Track 0 means that the header names no such block.
        if (!bytes.empty() && bytes[0xAB] != 0) {
            const int offset = SectorOffset(layout, bytes[0xAB], bytes[0xAC]);
            if (!image.Block(offset).empty())
                owners.Claim(offset / kBlockSize, {.system = SystemBlock::Directory});
        }
    }
    // A C128 boot sector: "CBM" at the start of track 1 sector 0, byte 6 the count of the
    // blocks after it that the machine loads.
    if (layout == Layout::C1571 || layout == Layout::C1541Extended) {
        const std::span<const uint8_t> boot = image.Block(SectorOffset(layout, 1, 0));
        if (boot.size() > 6 && boot[0] == 'C' && boot[1] == 'B' && boot[2] == 'M') {
            // The count excludes sector 0, so a count of 3 claims sectors 0 to 3. It is capped at
            // the track's last sector: on a track of 21 sectors, 200 becomes 20.
            const int loaded = std::min<int>(boot[6], SectorsOnTrack(layout, 1) - 1);
            for (int sector = 0; sector <= loaded; ++sector)
                owners.Claim(SectorOffset(layout, 1, sector) / kBlockSize,
                             {.system = SystemBlock::Boot});
        }
    }
    const std::vector<std::optional<ChainStop>> stops = ChainStops(image, dir, layout);
    for (size_t i = 0; i < dir.entries.size(); ++i) {
        const Owner entry{.system = std::nullopt, .entry = static_cast<int>(i)};
        for (const int block : EntryBlocks(image, dir.entries[i]))
            owners.Claim(block, entry);
        for (const int block : SideSectorBlocks(image, dir.entries[i]))
            owners.Claim(block, entry);
        // The bad block a chain ends at is the file's all the same: its link was lost with it.
        if (stops[i] && stops[i]->end == ChainEnd::Unreadable)
            owners.Claim(SectorOffset(layout, stops[i]->track, stops[i]->sector) / kBlockSize,
                         entry);
    }

    for (size_t block = 0; block < places.size(); ++block) {
        const int offset = static_cast<int>(block) * kBlockSize;
        if (image.Block(offset).empty())
            continue;  // beyond the end of a short image
        const Owner& owner = owners.owners()[block];
        // A block past the end of the allocation list counts as unmapped, which gives neither a
        // free nor a lost finding.
        const Allocation use = block < allocation.size() ? allocation[block] : Allocation::Unmapped;
        if (use == Allocation::Free && owner.owned()) {
            // The map offers this block for writing although something owns it, so a later save
            // could overwrite it.
            Finding finding = At(FindingKind::UsedBlockFree, places[block]);
            AddOwners(finding, owner);
            findings.push_back(std::move(finding));
        } else if (use == Allocation::Used && !owner.owned() && !dir.cpmDisk) {
            findings.push_back(At(FindingKind::FreeBlockLost, places[block]));
        }
        const SectorError error = image.BlockError(offset);
        // Error bytes 0 and 1 raise no finding, and 0 also stands in where the image has no byte
        // for the block. Either this byte or the image's own error is enough for a report, besides
        // any finding from the map.
        const uint8_t errorByte = block < errorBytes.size() ? errorBytes[block] : 0;
        if (error != SectorError::None || errorByte > 1) {
            Finding finding = At(FindingKind::ReadError, places[block]);
            AddOwners(finding, owner);
            finding.error = error;
            finding.errorByte = errorByte;
            findings.push_back(std::move(finding));
        }
    }

    CheckFileChains(image, dir, stops, findings);
    CheckMapCounts(image, *format, tracks, findings);
    return check;
}

}  // namespace varnello::disk
