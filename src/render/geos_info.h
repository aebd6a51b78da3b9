// The file information GEOS keeps for each of its files: the info block's icon, class, author
// and description, and the date and kind from the directory entry.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "render/picture.h"

namespace varnello::render {

struct GeosDate {
    int year = 0;  // four digits
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
};

struct GeosInfo {
    // The 24x21 icon: colour 0 (black) ink on colour 1 (white) paper, as the machine draws it;
    // width 0 when the info block holds no icon of that size.
    IndexedPicture icon;
    uint8_t fileType = 0;  // the Commodore file type the info block repeats ($82 PRG, ...)
    uint8_t geosType = 0;  // from the directory entry, as the list names it
    bool vlir = false;     // record structure, from the directory entry
    int loadAddress = 0;
    int endAddress = 0;
    int startAddress = 0;
    // ASCII texts, each ended by a 0 or its field's end; bytes outside 0x20-0x7E read as '?',
    // but a CR of the description ends a line ("\n").
    std::string className;  // e.g. "geoWrite    V2.1": twelve characters of name, the version
    std::string author;
    std::string parent;  // a data file's application, by its class
    std::string description;
    std::optional<GeosDate> date;  // none when the entry's bytes are no date
};

// The info of a GEOS file from its directory entry's 30 bytes (no link: type at 0, date at
// 23-27) and its info block's 254 data bytes (no link); nothing when either is short.
std::optional<GeosInfo> ReadGeosInfo(std::span<const uint8_t> entry, std::span<const uint8_t> info);

// "1988-12-24 13:05"
std::string GeosDateText(const GeosDate& date);

}  // namespace varnello::render
