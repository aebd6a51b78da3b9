// The steps of opening an image that the dialog and ListImage share.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "disk/directory.h"
#include "disk/disk_image.h"
#include "disk/image_format.h"
#include "platform/image_reader.h"
#include "viewer/image_listing.h"

namespace varnello::viewer {

struct CheckedImage {
    uint64_t size = 0;
    disk::ImageFormat format = disk::ImageFormat::D64;
};

// An event about an image of a known format: its name and header block go with it.
ImageEvent MakeEvent(ImageOutcome outcome, const std::string& path, uint64_t size,
                     disk::ImageFormat format);

// Checks the file at `path` (name, kind, size, the link of the header block of a disk image
// stored block after block), asking `events` whether to go on when the size or the header look
// wrong. Returns the file's size and format when the image may be read; nothing after the
// outcome that refused it.
std::optional<CheckedImage> CheckImage(const std::string& path, const platform::ImageReader& reader,
                                       ImageEvents& events);

// Loads a checked image whole (decoding a G64 or G71), reporting a file that cannot be read or
// is not of its format, and asking about the header block of a decoded G64 or G71. False, with
// nothing loaded, when the image is not to be shown.
bool LoadCheckedImage(const std::string& path, const CheckedImage& checked,
                      const platform::ImageReader& reader, ImageEvents& events,
                      disk::DiskImage& image);

// The directory as the list and the header show it.
ImageListing ListingOf(const disk::Directory& dir, disk::ImageFormat format);

// Reports what a directory just read says (a CP/M disk, a directory unreadable or broken) and
// returns the result of the open, as ListImage does.
OpenResult DirectoryOutcome(const disk::Directory& dir, const std::string& path,
                            const CheckedImage& checked, ImageEvents& events);

}  // namespace varnello::viewer
