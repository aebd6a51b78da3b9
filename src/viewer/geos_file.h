// A listed GEOS file as a Convert file and its parts, the one way every GEOS document decoder
// is fed: a file on a disk is converted, the one file of a .cvt container is the image itself.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "disk/convert_file.h"
#include "disk/directory.h"
#include "disk/disk_image.h"
#include "disk/file_chain.h"

namespace varnello::viewer {

struct GeosFile {
    std::vector<uint8_t> bytes;  // the Convert file
    // Views into `bytes`: a GeosFile is moved, never copied, so that they stay valid.
    disk::GeosFileParts parts;
    // How the chains on a disk ended: LastBlock, or the first break (the blocks before it are
    // kept).
    disk::ChainRead read;

    GeosFile() = default;
    GeosFile(GeosFile&&) = default;
    GeosFile& operator=(GeosFile&&) = default;
    GeosFile(const GeosFile&) = delete;
    GeosFile& operator=(const GeosFile&) = delete;
};

// The GEOS file of `entry`: nothing for an entry that is no GEOS file, one whose info block
// (or a record file's index block) cannot be read, or a Convert file that does not split.
std::optional<GeosFile> ReadGeosFile(const disk::DiskImage& image,
                                     const disk::DirectoryEntry& entry);

}  // namespace varnello::viewer
