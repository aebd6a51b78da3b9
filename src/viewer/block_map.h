// The block map: a picture of the disk, one cell per block and a row per track, showing what
// the block maps say is free, which file owns each block, the selected file's blocks in the
// order they are read, and the blocks an image records as bad.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "viewer/varnello_dlg.h"

namespace varnello::viewer {

enum class CellUse : uint8_t {
    Free,      // free in the block map
    Used,      // used in the block map
    Unmapped,  // no block map covers it (a G64's tracks 36 to 42)
    Missing,   // beyond the end of a short image
};

// Owners of blocks: none, and the disk's own blocks, which come first in BlockMap::owners; the
// directory's files follow.
constexpr int kNoOwner = -1;
constexpr int kOwnerHeader = 0;
constexpr int kOwnerMap = 1;
constexpr int kOwnerDirectory = 2;
constexpr int kFirstFileOwner = 3;

struct BlockCell {
    CellUse use = CellUse::Used;
    int owner = kNoOwner;   // index into BlockMap::owners
    int chainIndex = -1;    // place among the selected file's blocks, from 0; -1 for none
    std::string problem;    // why the image marks the block bad; empty for a sound block
    bool reported = false;  // named by a disk check's report
    bool chosen = false;    // the block of the report's line the user chose
};

struct BlockMap {
    std::string format;            // "D64", "D81", ...; empty when no disk is open
    int directoryTrack = 0;        // 0 when there is none
    int sides = 1;                 // 2 for a 1571 or 8250 disk: the second side's tracks follow
    std::vector<int> sectors;      // sectors of each track, track 1 first
    std::vector<int> firstCell;    // index of each track's sector 0 in `cells`
    std::vector<BlockCell> cells;  // block by block, track by track
    // "disk header", "block map", "directory", then file names as the list shows them.
    std::vector<std::string> owners;
    int selectedBlocks = 0;  // blocks of the selected file in `cells`
    std::string selectedName;

    int tracks() const { return static_cast<int>(sectors.size()); }
    // The cell of a track (from 1) and sector, or null when there is none.
    const BlockCell* Cell(int track, int sector) const;
};

// The map of the image the dialog has open, the blocks of the file in list row `row` (-1 for
// none) numbered in the order they are read. Owners come from the image's directory and, inside
// a 1581 sub-directory, from the directory listed. No tracks for a container or when no image is
// open.
BlockMap MakeBlockMap(const CMyVarnelloDlg& dialog, int row);

// What a cell stands for, for a tooltip: "Track 18, sector 1: used, directory".
std::string DescribeBlock(const BlockMap& map, int track, int sector);

// The one line under the picture: counts of free, used and bad blocks, or why there is no map.
std::string BlockMapSummary(const BlockMap& map);

// The map drawn as 8-bit RGB pixels, row after row.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  // width * height * 3 bytes
};

// Each cell is a square of kCellSize pixels with a pixel between cells; the directory track is
// marked by a bar left of its row; a second side is drawn beside the first. A reported block is
// outlined inside its cell, the chosen one also in the gap around it. An empty map draws a small
// empty picture.
constexpr int kCellSize = 9;
Picture DrawBlockMap(const BlockMap& map);

// The colours of the picture and what each stands for, for a legend beside it.
struct LegendEntry {
    uint8_t r, g, b;
    const char* text;
};
std::vector<LegendEntry> BlockMapLegend();

struct TrackSectorAt {
    int track;
    int sector;
};
// The block under pixel (x, y) of the picture DrawBlockMap makes; nothing between cells.
std::optional<TrackSectorAt> BlockAt(const BlockMap& map, int x, int y);

}  // namespace varnello::viewer
