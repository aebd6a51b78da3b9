#include "disk/disk_image.h"

#include "disk/geometry.h"

namespace varnello::disk {

Layout DiskImage::layout() const {
    const std::optional<DiskFormat> disk = DiskFormatOf(format, size);
    return disk ? disk->layout : Layout::C1571;
}

std::span<const uint8_t> DiskImage::Block(int offset) const {
    if (!loaded || offset < 0 || static_cast<uint64_t>(offset) + kBlockSize > bytes.size()) {
        return {};
    }
    return std::span<const uint8_t>(bytes).subspan(static_cast<size_t>(offset), kBlockSize);
}

SectorError DiskImage::BlockError(int offset) const {
    const size_t block = static_cast<size_t>(offset) / kBlockSize;
    return offset >= 0 && block < errors.size() ? errors[block] : SectorError::None;
}

}  // namespace varnello::disk
