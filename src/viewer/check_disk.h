// Image > Check Disk: the report of the image the window shows, where each of its lines leads,
// and the blocks it names for the block map.
#pragma once

#include <optional>
#include <vector>

#include "viewer/block_map.h"
#include "viewer/check_report.h"
#include "viewer/varnello_dlg.h"

namespace varnello::viewer {

// Checks the image the dialog shows (a partition opened in it: the partition). A clean report
// when none is open.
CheckReport CheckShownImage(const CMyVarnelloDlg& dialog);

// Where choosing a line of the report leads: the list's row of the first file it names, or
// else the block it names in the block map (none for a track's count).
struct FindingTarget {
    int row = -1;
    std::optional<TrackSectorAt> block;
};
FindingTarget TargetOf(const CMyVarnelloDlg& dialog, const ReportedFinding& finding);

// The blocks the report's findings name, in their order.
std::vector<TrackSectorAt> ReportedBlocks(const CheckReport& report);

// Marks `blocks` as reported in `map`, and `chosen` as the one chosen; blocks the map does not
// hold are passed over.
void MarkReportedBlocks(BlockMap& map, const std::vector<TrackSectorAt>& blocks,
                        std::optional<TrackSectorAt> chosen);

}  // namespace varnello::viewer
