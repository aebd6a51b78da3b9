// The rows of the directory list: eight texts each, in the formats the list shows. A selected
// row's values are read back from these texts, so the formats matter.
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
    kColumnType,      // "prg", "*seq", "prg<", "?" ...
    kColumnStart,     // load address "%6d ($%04X)", or empty
    kColumnTrack,     // first track, "%02X"; empty for a container's file
    kColumnSector,    // first sector, "%02X"; empty for a container's file
    kColumnGeos,      // GEOS file type text, or empty
    kColumnOffset,    // image offset of the entry's name (a container's: of the file), "%d"
    kColumnCount
};

struct DirEntry {
    std::array<std::string, kColumnCount> text;
    int entry = -1;  // the entry's place in directory order; sorting the rows carries it along
};

using DirRows = std::vector<DirEntry>;

// The texts of one directory entry. Names are translated with the swapped PETSCII table on a
// GEOS disk.
DirEntry FormatDirEntry(const disk::DirectoryEntry& entry, bool geosDisk);

// The first row of a sub-directory's list, which goes back to the directory that holds it:
// name "..", type "dir" (a text no directory entry has), every other column empty.
DirEntry ParentDirRow();
bool IsParentDirRow(const DirEntry& row);

// The disk name as the header shows it: translated, upper case.
std::string FormatDiskName(const disk::Directory& dir);

// Values read back from a row's texts.
struct EntryValues {
    int loadAddress = 0;  // 0 when the Start text is empty
    int firstTrack = 0;
    int firstSector = 0;
    bool stored = false;  // a container's file: no track and sector, `offset` finds it
    int offset = 0;
    bool isSeq = false;  // Type text exactly "seq"
    std::string geos;
    std::string fileName;
};

EntryValues ReadEntryValues(const DirEntry& row);

}  // namespace varnello::viewer
