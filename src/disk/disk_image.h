// The image file the window has open, held in memory as it was read when opened.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace varnello::disk {

struct DiskImage {
    // The file's bytes, at most as many as a D71 image has: no format addresses more.
    std::vector<uint8_t> bytes;
    uint64_t size = 0;  // the file's real size, which may exceed bytes.size()
    bool loaded = false;

    void Release() {
        bytes = {};
        size = 0;
        loaded = false;
    }

    // The 256 bytes of the block at `offset`, or an empty span when the offset is -1 or the
    // block does not lie wholly inside the image (a short image, or track 36+ of a D64).
    std::span<const uint8_t> Block(int offset) const;

    // The byte at `at`; 0 beyond the end of the image.
    uint8_t Byte(uint64_t at) const { return at < bytes.size() ? bytes[at] : 0; }
};

}  // namespace varnello::disk
