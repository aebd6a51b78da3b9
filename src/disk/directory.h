// The disk header and the directory on track 18.
#pragma once

#include <string>
#include <vector>

#include "disk/dir_entry.h"
#include "disk/disk_image.h"

namespace varnello::disk {

// The directory tables hold this many rows.
constexpr int kMaxDirectoryRows = 200;

struct Directory {
    std::string diskName;
    std::string diskId;
    std::string dosType;
    int blocksFree = 0;
    bool geosDisk = false;       // header marks a GEOS formatted disk
    std::vector<DirEntry> rows;  // directory order
    bool ok = true;              // false when an entry named a first track above 70
};

// Reads the header and walks the directory blocks of track 18. Never reads outside the image:
// header bytes beyond its end read as 0, a directory block beyond its end ends the walk.
Directory ReadDirectory(const DiskImage& image);

}  // namespace varnello::disk
