// The image file the window has open, held in memory as it was read when opened.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "disk/image_format.h"
#include "disk/sector_error.h"

namespace varnello::disk {

struct DiskImage {
    ImageFormat format = ImageFormat::D64;
    // A disk image's blocks: the file's bytes, or for G64 and G71 the blocks decoded from the
    // bit streams. A container's bytes as they are in the file.
    std::vector<uint8_t> bytes;
    // Why each block of `bytes` cannot be read: G64 and G71 blocks that did not decode, D64 and
    // D71 blocks whose error byte records a read error. Empty for other formats.
    std::vector<SectorError> errors;
    uint64_t size = 0;     // the file's real size, which may exceed what was read
    std::string fileName;  // the file's name: a loose program file is listed under it
    bool loaded = false;

    void Release() {
        bytes = {};
        errors = {};
        size = 0;
        fileName.clear();
        loaded = false;
    }

    Layout layout() const;

    // The 256 bytes of the block at `offset`, or an empty span when the offset is -1 or the
    // block does not lie wholly inside the image (a short image, or track 36+ of a D64).
    std::span<const uint8_t> Block(int offset) const;

    // Why the block at `offset` cannot be read; None for a sound block or a format that records
    // nothing of its blocks.
    SectorError BlockError(int offset) const;

    // The byte at `at`; 0 beyond the end of the image.
    uint8_t Byte(uint64_t at) const { return at < bytes.size() ? bytes[at] : 0; }
};

}  // namespace varnello::disk
