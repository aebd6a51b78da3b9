#include "render/geos_info.h"

#include <cstdio>

namespace varnello::render {

namespace {

// Places in the directory entry without its link.
constexpr size_t kEntrySize = 30;
constexpr size_t kStructureAt = 21;
constexpr size_t kGeosTypeAt = 22;
constexpr size_t kDateAt = 23;

// Places in the info block's data (the block without its link).
constexpr size_t kInfoSize = 254;
constexpr size_t kIconWidthAt = 0;   // in bytes: 3
constexpr size_t kIconHeightAt = 1;  // in pixel rows: 21
constexpr size_t kIconBitmapAt = 3;  // after a byte that says the 63 bytes are stored plainly
constexpr size_t kFileTypeAt = 0x42;
constexpr size_t kLoadAddressAt = 0x45;
constexpr size_t kEndAddressAt = 0x47;
constexpr size_t kStartAddressAt = 0x49;
constexpr size_t kClassAt = 0x4B;
constexpr size_t kClassSize = 19;  // the byte after it says which screens an application uses
constexpr size_t kAuthorAt = 0x5F;
constexpr size_t kAuthorSize = 20;
constexpr size_t kParentAt = 0x73;
constexpr size_t kParentSize = 20;
constexpr size_t kDescriptionAt = 0x9E;
constexpr size_t kDescriptionSize = 96;

constexpr int kIconWidth = 24;
constexpr int kIconHeight = 21;
constexpr uint8_t kInk = 0;    // black
constexpr uint8_t kPaper = 1;  // white

std::string AsciiField(std::span<const uint8_t> field, bool lines) {
    std::string text;
    for (const uint8_t byte : field) {
        if (byte == 0)
            break;
        if (lines && byte == 0x0D)
            text += '\n';
        else
            text += byte >= 0x20 && byte < 0x7F ? static_cast<char>(byte) : '?';
    }
    return text;
}

int Word(std::span<const uint8_t> bytes, size_t at) {
    return bytes[at] | bytes[at + 1] << 8;
}

IndexedPicture Icon(std::span<const uint8_t> info) {
    IndexedPicture icon;
    if (info[kIconWidthAt] != kIconWidth / 8 || info[kIconHeightAt] != kIconHeight)
        return icon;
    icon.width = kIconWidth;
    icon.height = kIconHeight;
    icon.format = "GEOS icon";
    icon.pixels.assign(static_cast<size_t>(kIconWidth) * kIconHeight, kPaper);
    for (size_t i = 0; i < icon.pixels.size(); ++i) {
        const uint8_t byte = info[kIconBitmapAt + i / 8];
        if (byte & (0x80 >> (i % 8)))
            icon.pixels[i] = kInk;
    }
    return icon;
}

// GEOS keeps the year in one byte: 86 is 1986, and writers since 2000 keep 0-79 for 2000-2079;
// a byte of 100 or more counts from 1900.
std::optional<GeosDate> DateOf(std::span<const uint8_t> bytes) {
    const GeosDate date{bytes[0] < 80 ? 2000 + bytes[0] : 1900 + bytes[0], bytes[1], bytes[2],
                        bytes[3], bytes[4]};
    if (date.month < 1 || date.month > 12 || date.day < 1 || date.day > 31 || date.hour > 23 ||
        date.minute > 59)
        return std::nullopt;
    return date;
}

}  // namespace

std::optional<GeosInfo> ReadGeosInfo(std::span<const uint8_t> entry,
                                     std::span<const uint8_t> info) {
    if (entry.size() < kEntrySize || info.size() < kInfoSize)
        return std::nullopt;
    GeosInfo result;
    result.icon = Icon(info);
    result.fileType = info[kFileTypeAt];
    result.geosType = entry[kGeosTypeAt];
    result.vlir = entry[kStructureAt] == 1;
    result.loadAddress = Word(info, kLoadAddressAt);
    result.endAddress = Word(info, kEndAddressAt);
    result.startAddress = Word(info, kStartAddressAt);
    result.className = AsciiField(info.subspan(kClassAt, kClassSize), false);
    result.author = AsciiField(info.subspan(kAuthorAt, kAuthorSize), false);
    result.parent = AsciiField(info.subspan(kParentAt, kParentSize), false);
    result.description = AsciiField(info.subspan(kDescriptionAt, kDescriptionSize), true);
    result.date = DateOf(entry.subspan(kDateAt, 5));
    return result;
}

std::string GeosDateText(const GeosDate& date) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", date.year, date.month, date.day,
                  date.hour, date.minute);
    return text;
}

}  // namespace varnello::render
