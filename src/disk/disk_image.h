// The image file currently open, held whole in memory.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace varnello::disk {

struct DiskImage {
    std::vector<uint8_t> bytes;  // the whole file, exactly `size` bytes
    uint64_t size = 0;
    bool loaded = false;

    void Release() {
        bytes = {};
        size = 0;
        loaded = false;
    }

    // The 256 bytes of the block at `offset`, or an empty span when the offset is -1 or the
    // block does not lie wholly inside the image (a short image, or track 36+ of a D64).
    std::span<const uint8_t> Block(int offset) const;
};

}  // namespace varnello::disk
