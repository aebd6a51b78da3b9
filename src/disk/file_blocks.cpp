#include "disk/file_blocks.h"

#include <algorithm>
#include <vector>

#include "disk/geometry.h"

namespace varnello::disk {

FileBlocks::FileBlocks(const platform::ImageReader& reader, std::string path, uint64_t size,
                       ImageFormat format)
    : reader_(reader),
      path_(std::move(path)),
      size_(size),
      format_(format),
      firstBlockAt_(FormatInfoOf(format).firstBlockAt),
      limit_(BlockBytes(format, std::min<uint64_t>(size, MaxReadSize(format)))) {}

void FileBlocks::ReadAhead(int offset, int count) const {
    if (offset < 0 || count <= 0 || static_cast<uint64_t>(offset) >= limit_ || failed_)
        return;
    const uint64_t begin = static_cast<uint64_t>(offset);
    const uint64_t end =
        std::min<uint64_t>(limit_, begin + static_cast<uint64_t>(count) * kBlockSize);
    // Not cleared first: the read fills every byte, or the image counts as failed.
    auto bytes = std::make_unique_for_overwrite<uint8_t[]>(end - begin);
    if (!reader_.Read(path_, firstBlockAt_ + begin, std::span(bytes.get(), end - begin))) {
        failed_ = true;
        return;
    }
    ranges_.push_back({begin, end, bytes.get()});
    reads_.push_back(std::move(bytes));
}

const FileBlocks::Range* FileBlocks::Fetch(uint64_t at) const {
    for (const Range& range : ranges_) {
        if (range.begin <= at && at < range.end)
            return &range;
    }
    if (at >= limit_ || failed_)
        return nullptr;
    ReadAhead(static_cast<int>(at - at % kBlockSize), 1);
    return failed_ ? nullptr : &ranges_.back();
}

std::span<const uint8_t> FileBlocks::Block(int offset) const {
    if (offset < 0 || static_cast<uint64_t>(offset) + kBlockSize > limit_)
        return {};
    const uint64_t begin = static_cast<uint64_t>(offset);
    const Range* range = Fetch(begin);
    // Ranges start and end at blocks, so a block inside the limit lies wholly in one.
    if (range == nullptr || begin + kBlockSize > range->end)
        return {};
    return {range->bytes + (begin - range->begin), static_cast<size_t>(kBlockSize)};
}

uint8_t FileBlocks::Byte(uint64_t at) const {
    const Range* range = at < limit_ ? Fetch(at) : nullptr;
    return range ? range->bytes[at - range->begin] : 0;
}

}  // namespace varnello::disk
