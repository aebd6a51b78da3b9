// Whether a directory entry names a first block that can be read.
#pragma once

#include <string>

#include "disk/disk_image.h"

namespace varnello::viewer {

enum class FirstBlock {
    Readable,
    Invalid,         // no such block, or beyond the end of a short image
    NoData,          // track 0
    DirectoryLabel,  // the directory track: the directory itself, so the entry is probably a label
    Unreadable,      // a block that cannot be read: not decoded, or marked by its error byte
};

FirstBlock CheckFirstBlock(const disk::DiskImage& image, int track, int sector);

// The same for writing a file out, which follows the chain of an entry on the directory track
// like any other (some disks keep programs there): never DirectoryLabel.
FirstBlock CheckChainStart(const disk::DiskImage& image, int track, int sector);

// The message shown instead of the views of an entry whose first block cannot be read.
std::string FirstBlockMessage(FirstBlock check, const disk::DiskImage& image, int track,
                              int sector);

}  // namespace varnello::viewer
