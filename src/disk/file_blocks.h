// An image file read block by block on first use: listing a directory needs the directory
// track, the first block of each program and the D71 block map, not the whole file.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <span>
#include <string>

#include "platform/image_reader.h"

namespace varnello::disk {

// Reads one image only; every block comes from that file. Not shared between threads.
class FileBlocks {
  public:
    // `size` is the file's size as checked; blocks beyond it, or beyond what a D71 image
    // addresses, are never read.
    FileBlocks(const platform::ImageReader& reader, std::string path, uint64_t size);

    // Reads the blocks of [offset, offset + count * 256) that lie inside the image in one read,
    // so that the blocks of a track do not take one read each.
    void ReadAhead(int offset, int count) const;

    // As DiskImage::Block and DiskImage::Byte. A block that cannot be read (the file shrank or
    // vanished) is empty and marks the image as failed.
    std::span<const uint8_t> Block(int offset) const;
    uint8_t Byte(uint64_t at) const;

    uint64_t size() const { return size_; }
    bool failed() const { return failed_; }

  private:
    struct Held {
        int offset;  // of the block, a multiple of 256
        int length;  // bytes of the block inside the image
        std::array<uint8_t, 256> bytes;
    };

    // The block that starts at `offset` (a multiple of 256), read when not yet held; null when
    // it lies beyond the end or cannot be read.
    const Held* Fetch(int offset) const;

    const platform::ImageReader& reader_;
    std::string path_;
    uint64_t size_;
    uint64_t limit_;                 // bytes that may be read: the size, at most a D71 image's
    mutable std::deque<Held> held_;  // a deque: blocks handed out stay where they are
    mutable bool failed_ = false;
};

}  // namespace varnello::disk
