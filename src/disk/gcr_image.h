// Reading G64 and G71 files (the recorded GCR bit stream of each track) and NIB files (a
// nibbler's raw reads of a 1541 disk's tracks) into the sector images of D64 and D71 files,
// the way the disk drive's DOS reads the tracks.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "disk/sector_error.h"

namespace varnello::disk {

enum class GcrCheck {
    Decoded,
    TooSmall,       // shorter than the file header
    BadSignature,   // neither "GCR-1541" nor "GCR-1571"; a NIB file: not "MNIB-1541-RAW"
    BadTrackTable,  // no track entries, or the table does not fit in the file
};

struct GcrDisk {
    GcrCheck check = GcrCheck::Decoded;
    bool doubleSided = false;  // a G71 file
    // Tracks laid out in `bytes`: 35 to 42 for a G64 or NIB file, 70 for a G71 file.
    int tracks = 0;
    // The sectors in the order of a D64 file (G64, NIB; tracks 36 to 42 hold 17 sectors) or of a
    // D71 file (G71: side 2 follows as tracks 36 to 70). Unreadable blocks are zeros.
    std::vector<uint8_t> bytes;
    std::vector<SectorError> errors;  // one per 256-byte block of `bytes`
    int unreadable = 0;               // blocks whose error is not None
};

// Decodes a G64 or G71 file, told apart by its signature. A G64 file's tracks 36 to 42 are
// laid out up to the last of them on which a sector header of that track is found.
GcrDisk DecodeGcrImage(std::span<const uint8_t> file);

// Decodes a NIB file: a 256-byte header ("MNIB-1541-RAW", version, a table of half tracks), then
// 8192 bytes read from each half track, from anywhere on it and for more than a revolution.
// Whole tracks give blocks, laid out as a G64's; a track the file lacks, or holds only in part,
// gives read errors for the sectors not found on it.
GcrDisk DecodeNibImage(std::span<const uint8_t> file);

}  // namespace varnello::disk
