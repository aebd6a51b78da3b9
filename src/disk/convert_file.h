// Reading GEOS Convert files (.cvt), the inverse of ConvertGeosFile: a container of one GEOS
// file, listed from the directory entry the file keeps.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "disk/containers.h"

namespace varnello::disk {

// The one entry of a Convert file: its directory entry's type, name, GEOS type and block count
// as the disk listed them; its bytes are those its chain on the disk gave: a sequential file's
// data, a record file's index block (its record links replaced by block counts, as the Convert
// file keeps them). A program's load address is the data's first two bytes, as a disk lists it;
// none for a record file. Outcomes: TooSmall (the entry, info or index block cut short),
// BadSignature (no "PRG formatted GEOS file" or "SEQ formatted GEOS file" after the entry),
// RecordsPastEnd (records the table names lie past the file's end).
Container ReadConvertFile(std::span<const uint8_t> file);

// A record file's records one after the other, the bytes each one's chain used, as
// ReadGeosRecords gathers them from a disk; nothing for a sequential file or a Convert file
// that ReadConvertFile refuses.
std::optional<std::vector<uint8_t>> ConvertFileRecords(std::span<const uint8_t> file);

// A GEOS file's parts as a Convert file keeps them, as views into the file's bytes.
struct GeosFileParts {
    std::span<const uint8_t> entry;  // the directory entry's 30 bytes (no link): date at 23-27
    std::span<const uint8_t> info;   // the info block's 254 data bytes (no link)
    bool records = false;            // record structure (VLIR)
    std::span<const uint8_t> data;   // a sequential file's data
    // A record file's records by their number in the index (127 places); an empty span for a
    // place without a record.
    std::vector<std::span<const uint8_t>> recordList;
};

// The parts of a Convert file that ReadConvertFile reads; nothing for one it refuses. A GEOS
// file on a disk is split the same way from ConvertGeosFile's bytes.
std::optional<GeosFileParts> SplitConvertFile(std::span<const uint8_t> file);

}  // namespace varnello::disk
