#include "disk/disk_image.h"

#include "disk/geometry.h"

namespace varnello::disk {

std::span<const uint8_t> DiskImage::Block(int offset) const {
    if (!loaded || offset < 0 || static_cast<uint64_t>(offset) + kBlockSize > bytes.size()) {
        return {};
    }
    return std::span<const uint8_t>(bytes).subspan(static_cast<size_t>(offset), kBlockSize);
}

}  // namespace varnello::disk
