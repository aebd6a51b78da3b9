// The disk header and the directory on track 18, as values.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "disk/disk_image.h"

namespace varnello::disk {

// The directory tables hold this many rows.
constexpr int kMaxDirectoryRows = 200;

// One used slot of a directory block.
struct DirectoryEntry {
    uint8_t type = 0;  // file type byte: kind in bits 0-2, locked 0x40, closed 0x80
    int firstTrack = 0;
    int firstSector = 0;
    // Read from the first block of a PRG entry (type 0x02, 0x82 or 0xC2) whose first block
    // lies inside the image.
    std::optional<int> loadAddress;
    std::array<uint8_t, 16> name{};  // raw PETSCII, padded with 0xA0
    int blocks = 0;
    uint8_t geosType = 0;
    int offset = 0;  // image offset of the entry's name
};

struct Directory {
    std::vector<uint8_t> diskName;  // raw header name bytes, up to the first 0 (at most 16)
    std::string diskId;             // the ID and DOS type bytes stand for themselves
    std::string dosType;
    int blocksFree = 0;
    bool geosDisk = false;                // header marks a GEOS formatted disk
    std::vector<DirectoryEntry> entries;  // directory order
    bool ok = true;                       // false when an entry named a first track above 70
};

// Reads the header and walks the directory blocks of track 18. Never reads outside the image:
// header bytes beyond its end read as 0, a directory block beyond its end ends the walk.
Directory ReadDirectory(const DiskImage& image);
// The same from an image read block by block: reads only the directory track, the D71 block
// map and the first block of each program.
class FileBlocks;
Directory ReadDirectory(const FileBlocks& image);

}  // namespace varnello::disk
