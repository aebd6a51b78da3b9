// varnello-cli grep: the lines of the files' text views that hold a pattern, across a collection.
#pragma once

#include <string>

#include "cli/options.h"
#include "viewer/image_files.h"
#include "viewer/image_listing.h"

namespace varnello::cli {

// Appends to `out` one line (text or JSON) per line of a view of a file of the image at `path`
// that holds options.pattern.
void AppendGrepHits(std::string& out, const std::string& path, const Options& options,
                    const viewer::ImageListing& listing, const viewer::EntryFiles& files);

}  // namespace varnello::cli
