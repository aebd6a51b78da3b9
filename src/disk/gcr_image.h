// Reading G64 and G71 files (the recorded GCR bit stream of each track) into the sector
// images of D64 and D71 files, the way the disk drive's DOS reads the tracks.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace varnello::disk {

// Why a sector of a GCR track could not be read.
enum class SectorError : uint8_t {
    None,
    HeaderNotFound,  // no header block with this track and sector on the track, or no track data
    HeaderChecksum,  // only header blocks whose checksum is wrong
    DataNotFound,    // a header block, but the block after the next sync is no data block
    DataChecksum,    // the data block's checksum is wrong
    BadCode,         // the data block holds a GCR code that stands for no nybble
};

// A short lower-case description, such as "data block checksum wrong".
const char* SectorErrorText(SectorError error);

enum class GcrCheck {
    Decoded,
    TooSmall,       // shorter than the file header
    BadSignature,   // neither "GCR-1541" nor "GCR-1571"
    BadTrackTable,  // no track entries, or the table does not fit in the file
};

struct GcrDisk {
    GcrCheck check = GcrCheck::Decoded;
    bool doubleSided = false;  // a G71 file
    // Tracks laid out in `bytes`: 35 to 42 for a G64 file, 70 for a G71 file.
    int tracks = 0;
    // The sectors in the order of a D64 file (G64; tracks 36 to 42 hold 17 sectors) or of a
    // D71 file (G71: side 2 follows as tracks 36 to 70). Unreadable blocks are zeros.
    std::vector<uint8_t> bytes;
    std::vector<SectorError> errors;  // one per 256-byte block of `bytes`
    int unreadable = 0;               // blocks whose error is not None
};

// Decodes a G64 or G71 file, told apart by its signature. A G64 file's tracks 36 to 42 are
// laid out up to the last of them on which a sector header of that track is found.
GcrDisk DecodeGcrImage(std::span<const uint8_t> file);

}  // namespace varnello::disk
