// Zipcode disk packs: a 1541 disk packed track by track into four files, 1!NAME to 4!NAME,
// decoded into the blocks of a 35-track D64.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "disk/sector_error.h"

namespace varnello::disk {

constexpr int kZipcodeParts = 4;

// The part (1 to 4) that a file name's "N!" prefix names; nothing for any other name, and for
// a prefix with nothing after it.
std::optional<int> ZipcodePartOf(std::string_view path);
// The path of part `part` of the pack whose part `path` is: the same folder and name, the
// prefix's digit changed.
std::string ZipcodePartPath(std::string_view path, int part);

// Whether a part starts with the load address its part number calls for: $03FE for the first
// (which holds the disk ID after it), $0400 for the others.
bool HasZipcodeSignature(int part, std::span<const uint8_t> bytes);

struct ZipcodeDisk {
    std::vector<uint8_t> bytes;       // the blocks of a 35-track D64; blocks not given are zeros
    std::vector<SectorError> errors;  // one per block
    int unreadable = 0;               // blocks whose error is not None
};

// Decodes the four parts (`parts[0]` is 1!NAME); a missing part is empty. A part without its
// signature gives nothing. Each part gives the blocks of its own tracks only (1-8, 9-16, 17-25,
// 26-35); a block that no part gives is NotInPack, one whose record does not unpack to 256
// bytes PackRecordDamaged. A record of another track, or of a sector the track lacks, is
// passed over; a part ends at a record cut short or of an unknown kind.
ZipcodeDisk DecodeZipcode(const std::array<std::span<const uint8_t>, kZipcodeParts>& parts);

}  // namespace varnello::disk
