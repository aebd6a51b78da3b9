/*
 * Runs the disk check on the dialog's image and turns its findings into places to show. TargetOf
 * resolves one finding to a list row or a block, while ReportedBlocks gathers the blocks that
 * MarkReportedBlocks then flags in the caller's map. Flags are set here but not cleared, so moving
 * the choice needs a map without the old ones.
 */
#include "viewer/check_disk.h"

#include <string_view>

#include "disk/directory.h"
#include "disk/disk_check.h"
#include "disk/disk_image.h"

namespace varnello::viewer {

namespace {

// A track's free count names no block.
bool NamesBlock(const ReportedFinding& finding) {
    // The string_view makes this compare text, not pointers. The word has to match the one
    // FindingKindName gives.
    return std::string_view(finding.kind) != "map_count_wrong";
}

}  // namespace

CheckReport CheckShownImage(const CMyVarnelloDlg& dialog) {
    if (dialog.imagePath().empty() || !dialog.image().loaded)
        return {};
    // The image's own directory, whichever sub-directory the list shows: the check names files
    // by their places in it.
    const disk::Directory dir = disk::ReadDirectory(dialog.image());
    return ReportCheck(disk::CheckDisk(dialog.image(), dir), dir);
}

FindingTarget TargetOf(const CMyVarnelloDlg& dialog, const ReportedFinding& finding) {
    FindingTarget target;
    // Entries are places in the image's own directory, so they mean nothing against the rows of a
    // sub-directory.
    if (!finding.entries.empty() && !dialog.listsSubdirectory()) {
        const DirRows& rows = dialog.listRows();
        for (size_t i = 0; i < rows.size(); ++i) {
            if (!rows[i].parentDir && rows[i].entry == finding.entries.front())
                target.row = static_cast<int>(i);
        }
    }
    // Also reached when the finding names a file that has no row in the list.
    if (target.row < 0 && NamesBlock(finding))
        target.block = TrackSectorAt{finding.track, finding.sector};
    return target;
}

std::vector<TrackSectorAt> ReportedBlocks(const CheckReport& report) {
    std::vector<TrackSectorAt> blocks;
    for (const ReportedFinding& finding : report.findings) {
        if (NamesBlock(finding))
            blocks.push_back({finding.track, finding.sector});
    }
    return blocks;
}

void MarkReportedBlocks(BlockMap& map, const std::vector<TrackSectorAt>& blocks,
                        std::optional<TrackSectorAt> chosen) {
    const auto cell = [&map](TrackSectorAt block) -> BlockCell* {
        // Cell checks the range first, so the indexing below, with tracks from 1 and sectors from
        // 0, stays inside the map.
        if (map.Cell(block.track, block.sector) == nullptr)
            return nullptr;
        return &map.cells[static_cast<size_t>(map.firstCell[static_cast<size_t>(block.track - 1)]) +
                          static_cast<size_t>(block.sector)];
    };
    for (const TrackSectorAt block : blocks) {
        if (BlockCell* found = cell(block))
            found->reported = true;
    }
    if (chosen) {
        if (BlockCell* found = cell(*chosen))
            found->chosen = true;
    }
}

}  // namespace varnello::viewer
