#include "disk/dir_entry.h"

#include <cstdlib>

#include "platform/text.h"

namespace varnello::disk {

namespace {

// Reads leading digits in `base` the way the string-to-number functions do: stops at the first
// character that is not a digit; no digits give 0.
int ParseNumber(std::string_view text, int base) {
    const std::string copy(text);
    return static_cast<int>(std::strtol(copy.c_str(), nullptr, base));
}

}  // namespace

EntryValues ReadEntryValues(const DirEntry& row) {
    EntryValues values;
    // "  2049 ($0801)": drop the blank, the parenthesis and the hexadecimal form.
    std::string_view start = platform::TrimLeft(row.text[kColumnStart]);
    if (start.size() >= 8) {
        values.loadAddress = ParseNumber(start.substr(0, start.size() - 8), 10);
    }
    values.firstTrack = ParseNumber(row.text[kColumnTrack], 16);
    values.firstSector = ParseNumber(row.text[kColumnSector], 16);
    values.isSeq = row.text[kColumnType] == "seq";
    values.geos = row.text[kColumnGeos];
    values.fileName = row.text[kColumnFileName];
    return values;
}

}  // namespace varnello::disk
