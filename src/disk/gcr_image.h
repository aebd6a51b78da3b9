// STUB until the GCR branch is merged.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "disk/sector_error.h"

namespace varnello::disk {

const char* SectorErrorText(SectorError error);

enum class GcrCheck { Decoded, TooSmall, BadSignature, BadTrackTable };
struct GcrDisk {
    GcrCheck check = GcrCheck::Decoded;
    bool doubleSided = false;
    int tracks = 0;
    std::vector<uint8_t> bytes;
    std::vector<SectorError> errors;
    int unreadable = 0;
};
GcrDisk DecodeGcrImage(std::span<const uint8_t> file);

}  // namespace varnello::disk
