// The partitions and sub-directories inside an image, each listed as the window lists it after
// Enter on its row, for `ls` and `dupes`.
#pragma once

#include <string>
#include <vector>

#include "platform/image_reader.h"
#include "viewer/image_files.h"
#include "viewer/image_listing.h"

namespace varnello::viewer {

struct PartitionListing {
    std::string path;  // "IMAGE/PART/SUB", each step as PartitionStep names it
    ImageListing listing;
    EntryFiles files;  // with readFiles: each entry's file, as ListImageFiles reads them
};

// Whether a listed entry's type is that of a partition or sub-directory ("cbm", "dir", a CMD
// FD partition's kind): the images worth loading whole to walk.
bool MayHoldPartitions(const ImageListing& listing);

// Every partition and sub-directory inside the image at `path` (already checked and listed:
// its outcomes are not said again), depth first in directory order, each after the directory
// that holds it. A directory that cannot be read whole is listed with no files read.
std::vector<PartitionListing> ListPartitions(const std::string& path,
                                             const platform::ImageReader& reader, bool readFiles);

}  // namespace varnello::viewer
