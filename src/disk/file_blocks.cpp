#include "disk/file_blocks.h"

#include <algorithm>
#include <vector>

#include "disk/geometry.h"

namespace varnello::disk {

FileBlocks::FileBlocks(const platform::ImageReader& reader, std::string path, uint64_t size)
    : reader_(reader),
      path_(std::move(path)),
      size_(size),
      limit_(std::min<uint64_t>(size, kMaxImageSize)) {}

void FileBlocks::ReadAhead(int offset, int count) const {
    if (offset < 0 || count <= 0 || static_cast<uint64_t>(offset) >= limit_ || failed_)
        return;
    const uint64_t end = std::min<uint64_t>(
        limit_, static_cast<uint64_t>(offset) + static_cast<uint64_t>(count) * kBlockSize);
    std::vector<uint8_t> bytes(end - static_cast<uint64_t>(offset));
    if (!reader_.Read(path_, static_cast<uint64_t>(offset), bytes)) {
        failed_ = true;
        return;
    }
    for (size_t at = 0; at < bytes.size(); at += kBlockSize) {
        const int blockOffset = offset + static_cast<int>(at);
        const bool held = std::any_of(held_.begin(), held_.end(),
                                      [&](const Held& h) { return h.offset == blockOffset; });
        if (held)
            continue;
        Held& block = held_.emplace_back();
        block.offset = blockOffset;
        block.length = static_cast<int>(std::min<size_t>(kBlockSize, bytes.size() - at));
        block.bytes.fill(0);
        std::copy_n(bytes.begin() + static_cast<ptrdiff_t>(at), block.length, block.bytes.begin());
    }
}

const FileBlocks::Held* FileBlocks::Fetch(int offset) const {
    for (const Held& block : held_) {
        if (block.offset == offset)
            return &block;
    }
    if (static_cast<uint64_t>(offset) >= limit_ || failed_)
        return nullptr;
    ReadAhead(offset, 1);
    return failed_ ? nullptr : &held_.back();
}

std::span<const uint8_t> FileBlocks::Block(int offset) const {
    if (offset < 0 || static_cast<uint64_t>(offset) + kBlockSize > limit_)
        return {};
    const Held* block = Fetch(offset);
    if (block == nullptr || block->length != kBlockSize)
        return {};
    return block->bytes;
}

uint8_t FileBlocks::Byte(uint64_t at) const {
    if (at >= limit_)
        return 0;
    const Held* block = Fetch(static_cast<int>(at - at % kBlockSize));
    return block ? block->bytes[at % kBlockSize] : 0;
}

}  // namespace varnello::disk
