// The steps of opening an image that the dialog and ListImage share.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "disk/directory.h"
#include "platform/image_reader.h"
#include "viewer/image_listing.h"

namespace varnello::viewer {

// Checks the file at `path` (name, kind, size, the link of the header block), asking `events`
// whether to go on when the size or the header look wrong. Returns the file's size when the
// image may be read; nothing after the outcome that refused it.
std::optional<uint64_t> CheckImage(const std::string& path, const platform::ImageReader& reader,
                                   ImageEvents& events);

// The directory as the list and the header show it.
ImageListing ListingOf(const disk::Directory& dir);

}  // namespace varnello::viewer
