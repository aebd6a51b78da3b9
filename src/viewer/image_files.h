// The files of an image read as `cat` reads them, for tools that compare files across a
// collection.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/image_reader.h"
#include "viewer/image_listing.h"

namespace varnello::viewer {

// One element per listed entry: the file's bytes, or nothing when the entry holds no file that
// can be read whole (a partition, a sub-directory, a first block that cannot be read, a chain
// cut at a block that cannot be read).
using EntryFiles = std::vector<std::optional<std::vector<uint8_t>>>;

// Lists the image at `path` as ListImage does, but loads it whole and reads the file of every
// entry as ReadListedFile reads the unsorted list's row of that entry. When the directory
// could not be read whole, every entry gets nothing: the window and `cat` read no file of it.
OpenResult ListImageFiles(const std::string& path, const platform::ImageReader& reader,
                          ImageEvents& events, ImageListing& listing, EntryFiles& files);

}  // namespace varnello::viewer
