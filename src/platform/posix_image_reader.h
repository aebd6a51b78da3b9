// Image files read with POSIX calls, keeping the last file open: listing an image takes one
// open and a read per block range, with no stream buffers in between.
#pragma once

#include <string>

#include "platform/image_reader.h"

namespace varnello::platform {

// Not shared between threads: each has its own.
class PosixImageReader : public platform::ImageReader {
  public:
    PosixImageReader() = default;
    ~PosixImageReader() override { Close(); }
    PosixImageReader(const PosixImageReader&) = delete;
    PosixImageReader& operator=(const PosixImageReader&) = delete;

    std::optional<uint64_t> RegularFileSize(const std::string& path) const override;
    bool Read(const std::string& path, uint64_t offset, std::span<uint8_t> out) const override;

    // Closes the file kept open.
    void Close() const;

  private:
    // The descriptor of `path`, opened when another file is open; -1 when it cannot be.
    int Open(const std::string& path) const;

    mutable std::string path_;
    mutable int fd_ = -1;
};

}  // namespace varnello::platform
