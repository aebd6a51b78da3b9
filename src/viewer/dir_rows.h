// The rows of the directory list: eight texts each, in the formats the list shows, and the
// entry each row stands for. A selected row is read through its entry, never from its texts.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace varnello::disk {
struct Directory;
struct DirectoryEntry;
}  // namespace varnello::disk

namespace varnello::viewer {

enum DirColumn {
    kColumnSize,      // block count, "%4d"
    kColumnFileName,  // translated name
    kColumnType,      // "prg", "*seq", "prg<", "?", "dir"; a partition's kind: "native", "1581"
    kColumnStart,     // load address "%6d ($%04X)", or empty
    kColumnTrack,     // first track, "%02X"; empty for a container's file
    kColumnSector,    // first sector, "%02X"; empty for a container's file
    kColumnGeos,      // GEOS file type text, or empty
    kColumnOffset,    // image offset of the entry's name (a container's: of the file), "%d"
    kColumnCount
};

// One row of the list: what it shows, and which directory entry it stands for.
struct DirRow {
    std::array<std::string, kColumnCount> text;
    int entry = -1;  // the entry's place in directory order; sorting the rows carries it along
    bool parentDir = false;  // a sub-directory's ".." row, which names no entry
};

using DirRows = std::vector<DirRow>;

// The texts of one directory entry. Names are translated with the swapped PETSCII table on a
// GEOS disk.
DirRow FormatDirEntry(const disk::DirectoryEntry& entry, bool geosDisk);

// The first row of a sub-directory's list, which goes back to the directory that holds it:
// name "..", type "dir", every other column empty.
DirRow ParentDirRow();

// The disk name as the header shows it: translated, upper case.
std::string FormatDiskName(const disk::Directory& dir);

}  // namespace varnello::viewer
