#include "viewer/dir_rows.h"

#include "disk/directory.h"
#include "platform/text.h"
#include "render/charset.h"

namespace varnello::viewer {

namespace {

using platform::AppendUtf8;
using platform::Format;

constexpr const char* kKindNames[6] = {"del", "seq", "prg", "usr", "rel", "cbm"};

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

const char32_t* NameTable(bool geosDisk) {
    return geosDisk ? render::PetsciiSwappedTable : render::PetsciiTable;
}

// A CMD FD partition's kind, as its row's type.
const char* PartitionTypeText(disk::PartitionType type) {
    switch (type) {
        case disk::PartitionType::Native:
            return "native";
        case disk::PartitionType::C1541:
            return "1541";
        case disk::PartitionType::C1571:
            return "1571";
        case disk::PartitionType::C1581:
            return "1581";
        case disk::PartitionType::C1581Cpm:
            return "1581 cp/m";
    }
    return "?";
}

std::string TypeText(const disk::DirectoryEntry& entry) {
    if (entry.partition)
        return PartitionTypeText(entry.partition->type);
    const uint8_t type = entry.type;
    const int kind = type & 7;
    // A native partition's sub-directories; type 6 means nothing on other disks.
    const char* name = entry.nativeDirectory               ? "dir"
                       : entry.stored && entry.stored->cpm ? "cpm"
                       : kind < 6                          ? kKindNames[kind]
                                                           : nullptr;
    if (name == nullptr)
        return "?";
    const char* locked = (type & 0x40) ? "<" : "";
    return Format((type & 0x80) ? "%s%s" : "*%s%s", name, locked);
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

}  // namespace

DirRow FormatDirEntry(const disk::DirectoryEntry& entry, bool geosDisk) {
    DirRow row;
    row.text[kColumnSize] = Format("%4d", entry.blocks);
    // A loose program file is listed under its host file's name, which is no PETSCII.
    row.text[kColumnFileName] = entry.stored && !entry.stored->hostName.empty()
                                    ? entry.stored->hostName
                                    : FileNameText(entry.name, NameTable(geosDisk));
    row.text[kColumnType] = TypeText(entry);
    if (entry.loadAddress)
        row.text[kColumnStart] = Format("%6d ($%04X)", *entry.loadAddress, *entry.loadAddress);
    // A container's files have no track and sector.
    if (!entry.stored) {
        row.text[kColumnTrack] = Format("%02X", entry.firstTrack);
        row.text[kColumnSector] = Format("%02X", entry.firstSector);
    }
    row.text[kColumnGeos] = entry.geosType < 15 ? kGeosTypeNames[entry.geosType] : "";
    row.text[kColumnOffset] = Format("%d", entry.offset);
    return row;
}

DirRow ParentDirRow() {
    DirRow row;
    row.text[kColumnFileName] = "..";
    row.text[kColumnType] = "dir";
    row.parentDir = true;
    return row;
}

std::string FormatDiskName(const disk::Directory& dir) {
    std::string name;
    for (const uint8_t byte : dir.diskName) {
        AppendUtf8(name, NameTable(dir.geosDisk)[byte]);
    }
    return platform::ToUpperAscii(name);
}

}  // namespace varnello::viewer
