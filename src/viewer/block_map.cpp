#include "viewer/block_map.h"

#include <algorithm>

#include "disk/block_use.h"
#include "disk/directory.h"
#include "disk/geometry.h"
#include "platform/text.h"
#include "viewer/file_read.h"

namespace varnello::viewer {

namespace {

// What an error byte of a D64 or D71 that is no read error stands for: the drive's error number
// and its meaning. The read errors are the image's block errors (SectorErrorText).
std::string ErrorByteText(uint8_t code) {
    struct Known {
        uint8_t code;
        const char* text;
    };
    static constexpr Known kKnown[] = {
        {0x06, "24, byte decoding error"},
        {0x07, "25, write verify error"},
        {0x08, "26, write protected"},
        {0x0A, "28, write error"},
    };
    for (const Known& known : kKnown) {
        if (known.code == code)
            return std::string("error ") + known.text;
    }
    return platform::Format("error byte $%02X", code);
}

// 0 and 1 both mean a block read without error.
bool IsBadErrorByte(uint8_t code) {
    return code > 1;
}

}  // namespace

const BlockCell* BlockMap::Cell(int track, int sector) const {
    if (track < 1 || track > tracks() || sector < 0 || sector >= sectors[track - 1])
        return nullptr;
    const size_t index = static_cast<size_t>(firstCell[track - 1]) + static_cast<size_t>(sector);
    return index < cells.size() ? &cells[index] : nullptr;
}

BlockMap MakeBlockMap(const CMyVarnelloDlg& dialog, int row) {
    BlockMap map;
    const disk::DiskImage& image = dialog.image();
    const std::optional<disk::DiskFormat> format = disk::DiskFormatOf(image.format, image.size);
    if (!image.loaded || dialog.listing().format.empty())
        return map;
    map.format = dialog.listing().format;
    map.owners = {"disk header", "block map", "directory"};
    if (!format)
        return map;  // a container: no blocks
    const disk::Layout layout = format->layout;
    const int tracks = disk::MappedTracks(image);
    map.directoryTrack = format->firstDirectory.track;
    map.sides = disk::IsDoubleSided(image) || layout == disk::Layout::C8250 ? 2 : 1;
    int cells = 0;
    for (int track = 1; track <= tracks; ++track) {
        map.firstCell.push_back(cells);
        map.sectors.push_back(disk::SectorsOnTrack(layout, track));
        cells += map.sectors.back();
    }
    map.cells.resize(static_cast<size_t>(cells));

    // Cells are block numbers: tracks lie one after the other from block 0.
    const std::vector<disk::Allocation> allocation = disk::ReadAllocation(image);
    const std::vector<uint8_t> errorBytes = disk::ReadErrorBytes(image);
    for (size_t i = 0; i < map.cells.size(); ++i) {
        BlockCell& cell = map.cells[i];
        if ((i + 1) * disk::kBlockSize > image.bytes.size()) {
            cell.use = CellUse::Missing;
            continue;
        }
        const disk::Allocation use =
            i < allocation.size() ? allocation[i] : disk::Allocation::Unmapped;
        cell.use = use == disk::Allocation::Free   ? CellUse::Free
                   : use == disk::Allocation::Used ? CellUse::Used
                                                   : CellUse::Unmapped;
        const disk::SectorError error = image.BlockError(static_cast<int>(i) * disk::kBlockSize);
        if (error != disk::SectorError::None)
            cell.problem = SectorErrorText(error);
        else if (i < errorBytes.size() && IsBadErrorByte(errorBytes[i]))
            cell.problem = ErrorByteText(errorBytes[i]);
    }
    const auto own = [&map](int block, int owner) {
        if (block >= 0 && static_cast<size_t>(block) < map.cells.size() &&
            map.cells[static_cast<size_t>(block)].owner == kNoOwner)
            map.cells[static_cast<size_t>(block)].owner = owner;
    };
    for (const disk::OwnedBlock& block : disk::SystemBlocks(image)) {
        own(block.block, block.kind == disk::SystemBlock::Header ? kOwnerHeader
                         : block.kind == disk::SystemBlock::Map  ? kOwnerMap
                                                                 : kOwnerDirectory);
    }
    // The files of the sub-directory listed first: they lie inside their partition, which the
    // image's directory names as the owner of the rest.
    const disk::Directory root = disk::ReadDirectory(image);
    std::vector<const disk::Directory*> directories;
    if (dialog.listsSubdirectory())
        directories.push_back(&dialog.directory());
    directories.push_back(&root);
    for (const disk::Directory* dir : directories) {
        for (const disk::DirectoryEntry& entry : dir->entries) {
            const int owner = static_cast<int>(map.owners.size());
            map.owners.push_back(FormatDirEntry(entry, dir->geosDisk).text[kColumnFileName]);
            for (const int block : disk::EntryBlocks(image, entry))
                own(block, owner);
            for (const int block : disk::SideSectorBlocks(image, entry))
                own(block, owner);
        }
    }

    const DirRows& rows = dialog.listRows();
    if (row < 0 || static_cast<size_t>(row) >= rows.size())
        return map;
    const int entry = rows[static_cast<size_t>(row)].entry;
    if (entry < 0 || static_cast<size_t>(entry) >= dialog.directory().entries.size())
        return map;
    map.selectedName = rows[static_cast<size_t>(row)].text[kColumnFileName];
    for (const int block :
         disk::EntryBlocks(image, dialog.directory().entries[static_cast<size_t>(entry)])) {
        if (static_cast<size_t>(block) < map.cells.size())
            map.cells[static_cast<size_t>(block)].chainIndex = map.selectedBlocks++;
    }
    return map;
}

std::string DescribeBlock(const BlockMap& map, int track, int sector) {
    const BlockCell* cell = map.Cell(track, sector);
    if (cell == nullptr)
        return {};
    std::string text = platform::Format("Track %d, sector %d: ", track, sector);
    switch (cell->use) {
        case CellUse::Missing:
            return text + "beyond the end of the image";
        case CellUse::Free:
            text += "free";
            break;
        case CellUse::Used:
            text += "used";
            break;
        case CellUse::Unmapped:
            text += "in no block map";
            break;
    }
    if (cell->owner != kNoOwner) {
        const std::string& owner = map.owners[static_cast<size_t>(cell->owner)];
        text += cell->owner < kFirstFileOwner ? ", " + owner : ", \"" + owner + "\"";
    }
    if (cell->chainIndex >= 0)
        text += platform::Format(", block %d of %d", cell->chainIndex + 1, map.selectedBlocks);
    if (!cell->problem.empty())
        text += "; bad: " + cell->problem;
    return text;
}

std::string BlockMapSummary(const BlockMap& map) {
    if (map.format.empty())
        return "No disk open";
    if (map.cells.empty())
        return "A " + map.format + " file holds no blocks";
    int free = 0;
    int bad = 0;
    for (const BlockCell& cell : map.cells) {
        free += cell.use == CellUse::Free;
        bad += !cell.problem.empty();
    }
    std::string text =
        platform::Format("%d blocks on %d tracks: %d free, %d bad",
                         static_cast<int>(map.cells.size()), map.tracks(), free, bad);
    if (!map.selectedName.empty())
        text +=
            platform::Format("; \"%s\": %d blocks", map.selectedName.c_str(), map.selectedBlocks);
    return text;
}

}  // namespace varnello::viewer
