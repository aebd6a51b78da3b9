// One row of the directory list: eight texts in fixed formats. A selected row's values are
// read back from these texts, so the formats matter.
#pragma once

#include <array>
#include <string>

namespace varnello::disk {

enum DirColumn {
    kColumnSize,      // block count, "%4d"
    kColumnFileName,  // translated name
    kColumnType,      // "prg", "*seq", "prg<", "?" ...
    kColumnStart,     // load address "%6d ($%04X)", or empty
    kColumnTrack,     // first track, "%02X"
    kColumnSector,    // first sector, "%02X"
    kColumnGeos,      // GEOS file type text, or empty
    kColumnOffset,    // image offset of the entry's name, "%d"
    kColumnCount
};

struct DirEntry {
    std::array<std::string, kColumnCount> text;
};

// Values read back from a row's texts.
struct EntryValues {
    int loadAddress = 0;  // 0 when the Start text is empty
    int firstTrack = 0;
    int firstSector = 0;
    bool isSeq = false;  // Type text exactly "seq"
    std::string geos;
    std::string fileName;
};

EntryValues ReadEntryValues(const DirEntry& row);

}  // namespace varnello::disk
