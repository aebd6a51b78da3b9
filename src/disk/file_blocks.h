// An image file read block by block on first use: listing a directory needs the directory
// track, the first block of each program and the D71 block map, not the whole file.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "disk/image_format.h"
#include "platform/image_reader.h"

namespace varnello::disk {

// Reads one image only; every block comes from that file. Not shared between threads.
class FileBlocks {
  public:
    // `size` is the file's size as checked; blocks beyond it, or beyond what the format
    // addresses, are never read. For the disk images stored block after block; offsets count
    // from the first block.
    FileBlocks(const platform::ImageReader& reader, std::string path, uint64_t size,
               ImageFormat format = ImageFormat::D64);

    // Reads the blocks of [offset, offset + count * 256) that lie inside the image in one read,
    // so that the blocks of a track do not take one read each.
    void ReadAhead(int offset, int count) const;

    // As DiskImage::Block and DiskImage::Byte. A block that cannot be read (the file shrank or
    // vanished) is empty and marks the image as failed.
    std::span<const uint8_t> Block(int offset) const;
    uint8_t Byte(uint64_t at) const;

    uint64_t size() const { return size_; }
    // Bytes of blocks that may be read: from the first block to the size, or what the format
    // addresses.
    uint64_t held() const { return limit_; }
    ImageFormat format() const { return format_; }
    bool failed() const { return failed_; }

  private:
    // The bytes of [begin, end), one read; ranges start at a block and end at a block or at
    // the limit.
    struct Range {
        uint64_t begin;
        uint64_t end;
        const uint8_t* bytes;
    };

    // The range that holds the byte at `at`, read with its block when not yet held; null when
    // it lies beyond the limit or cannot be read.
    const Range* Fetch(uint64_t at) const;

    const platform::ImageReader& reader_;
    std::string path_;
    uint64_t size_;
    ImageFormat format_;
    uint64_t firstBlockAt_;  // where the blocks start in the file: after an X64's header
    // Bytes of blocks that may be read: the size, at most what the format addresses, without
    // the header before the first block.
    uint64_t limit_;
    // The bytes of each read; they stay where they are, so blocks handed out stay valid.
    mutable std::vector<std::unique_ptr<uint8_t[]>> reads_;
    mutable std::vector<Range> ranges_;
    mutable bool failed_ = false;
};

}  // namespace varnello::disk
