#include "disk/directory.h"

#include <bit>

#include "disk/geometry.h"
#include "platform/text.h"
#include "render/charset.h"

namespace varnello::disk {

namespace {

using platform::AppendUtf8;
using platform::Format;

constexpr const char* kKindNames[5] = {"del", "seq", "prg", "usr", "rel"};

constexpr const char* kGeosTypeNames[15] = {
    "",                       // 0: not a GEOS file
    "",                       // 1: BASIC
    "Assembler file",         // 2
    "Data file",              // 3
    "System file",            // 4
    "Desk Accessory",         // 5
    "Application",            // 6
    "Application data",       // 7
    "Font file",              // 8
    "Printer driver",         // 9
    "Input driver",           // 10
    "Disk driver or device",  // 11
    "System boot file",       // 12
    "Temporary file",         // 13
    "Auto-Execute file",      // 14
};

// Header bytes as far as the image holds them; bytes beyond its end read as 0.
uint8_t HeaderByte(const DiskImage& image, int index) {
    const uint64_t at = static_cast<uint64_t>(kHeaderOffset) + index;
    return at < image.bytes.size() ? image.bytes[at] : 0;
}

int CountFreeBlocks(const DiskImage& image) {
    int free = 0;
    for (int track = 1; track <= 35; ++track) {
        if (track != kDirectoryTrack) {
            free += HeaderByte(image, 4 * track);
        }
    }
    if (image.size == static_cast<uint64_t>(kD71Size)) {
        const std::span<const uint8_t> map = image.Block(kSide2MapOffset);
        for (size_t i = 0; i < map.size() && i < 105; ++i) {
            free += std::popcount(map[i]);
        }
    }
    return free;
}

std::string TypeText(uint8_t type) {
    const int kind = type & 7;
    if (kind >= 5)
        return "?";
    const char* locked = (type & 0x40) ? "<" : "";
    return Format((type & 0x80) ? "%s%s" : "*%s%s", kKindNames[kind], locked);
}

std::string StartText(const DiskImage& image, uint8_t type, int track, int sector) {
    if (type != 0x02 && type != 0x82 && type != 0xC2)
        return {};
    // No text when the first block does not exist or lies beyond the end of the image.
    const std::span<const uint8_t> first = image.Block(SectorOffset(track, sector));
    if (first.empty())
        return {};
    const int address = first[2] + 256 * first[3];
    return Format("%6d ($%04X)", address, address);
}

std::string FileNameText(std::span<const uint8_t> name, const char32_t* table) {
    std::string text;
    for (const uint8_t byte : name) {
        if (byte == 0xA0)
            continue;  // padding, wherever it stands
        AppendUtf8(text, table[byte]);
    }
    return text;
}

DirEntry MakeRow(const DiskImage& image, std::span<const uint8_t> entry, int sector, int slot,
                 const char32_t* nameTable) {
    DirEntry row;
    row.text[kColumnSize] = Format("%4d", entry[30] + 256 * entry[31]);
    row.text[kColumnFileName] = FileNameText(entry.subspan(5, 16), nameTable);
    row.text[kColumnType] = TypeText(entry[2]);
    row.text[kColumnStart] = StartText(image, entry[2], entry[3], entry[4]);
    row.text[kColumnTrack] = Format("%02X", entry[3]);
    row.text[kColumnSector] = Format("%02X", entry[4]);
    row.text[kColumnGeos] = entry[24] < 15 ? kGeosTypeNames[entry[24]] : "";
    row.text[kColumnOffset] = Format("%d", kHeaderOffset + 256 * sector + 32 * slot + 5);
    return row;
}

}  // namespace

Directory ReadDirectory(const DiskImage& image) {
    Directory dir;
    dir.blocksFree = CountFreeBlocks(image);

    dir.geosDisk = HeaderByte(image, 0xAD) == 'G' && HeaderByte(image, 0xAE) == 'E' &&
                   HeaderByte(image, 0xAF) == 'O' && HeaderByte(image, 0xB0) == 'S';
    const char32_t* nameTable = dir.geosDisk ? render::PetsciiSwappedTable : render::PetsciiTable;

    for (int i = 0; i < 16; ++i) {
        const uint8_t byte = HeaderByte(image, 0x90 + i);
        if (byte == 0)
            break;
        AppendUtf8(dir.diskName, nameTable[byte]);
    }
    dir.diskName = platform::ToUpperAscii(dir.diskName);

    // The ID and DOS type bytes stand for themselves, untranslated; a 0 byte ends the text.
    for (const auto& [text, at] : {std::pair{&dir.diskId, 0xA2}, std::pair{&dir.dosType, 0xA5}}) {
        for (int i = 0; i < 2 && HeaderByte(image, at + i) != 0; ++i) {
            AppendUtf8(*text, HeaderByte(image, at + i));
        }
    }

    // Walk the directory blocks of track 18 from sector 1. Each sector is read at most once, so
    // a looping chain ends, and at most 18 blocks of 8 entries stay well inside the row tables.
    bool visited[19] = {};
    int sector = 1;
    while (true) {
        const std::span<const uint8_t> block = image.Block(SectorOffset(kDirectoryTrack, sector));
        if (block.empty())
            break;
        visited[sector] = true;
        for (int slot = 0; slot < 8; ++slot) {
            const std::span<const uint8_t> entry = block.subspan(32 * slot, 32);
            if (entry[5] == 0x00 || entry[5] == 0x01 || entry[2] == 0x00)
                continue;
            if (entry[3] > 70) {
                dir.ok = false;
                break;
            }
            dir.rows.push_back(MakeRow(image, entry, sector, slot, nameTable));
        }
        const int nextTrack = block[0];
        const int nextSector = block[1];
        if (nextTrack != kDirectoryTrack || nextSector == 0xFF || nextSector <= 1 ||
            nextSector > 18 || visited[nextSector]) {
            break;
        }
        sector = nextSector;
    }
    return dir;
}

}  // namespace varnello::disk
