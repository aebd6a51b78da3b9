// Whether a directory entry names a first block that can be read.
#pragma once

#include "disk/disk_image.h"
#include "viewer/dir_rows.h"

namespace varnello::viewer {

enum class FirstBlock {
    Readable,
    Invalid,         // no such block, or beyond the end of a short image
    NoData,          // track 0
    DirectoryLabel,  // track 18: the directory itself, so the entry is probably a label
};

FirstBlock CheckFirstBlock(const disk::DiskImage& image, const EntryValues& entry);

// The message shown instead of the views of an entry whose first block cannot be read.
const char* FirstBlockMessage(FirstBlock check);

}  // namespace varnello::viewer
