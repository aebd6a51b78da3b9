// Where image files are read from: the file system, or memory when a fuzzer or a test supplies
// the bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "platform/host_archive.h"

namespace varnello::platform {

class ImageReader {
  public:
    virtual ~ImageReader() = default;

    // The size of the regular file at `path`; nothing when there is none or it cannot be opened.
    // A folder, a pipe or a device is not an image, and opening a pipe would wait for ever.
    virtual std::optional<uint64_t> RegularFileSize(const std::string& path) const = 0;

    // Fills `out` from the file at `path`, starting at byte `offset`; false when fewer bytes
    // could be read.
    virtual bool Read(const std::string& path, uint64_t offset, std::span<uint8_t> out) const = 0;

    // Readers that look into host archives: the archive and the member a path names
    // ("games/game.zip/disks/a.d64"), and an archive's contents as its walk found them.
    // Nothing for a path outside any archive, or from a reader of plain files.
    virtual std::optional<std::pair<std::string, std::string>> SplitArchivePath(
        const std::string& /*path*/) const {
        return std::nullopt;
    }
    virtual const ArchiveContents* ArchiveAt(const std::string& /*archivePath*/) const {
        return nullptr;
    }
};

// Reads the files of the file system.
const ImageReader& FileSystemImages();

}  // namespace varnello::platform
