// Checking an image file and loading it, as values: the caller decides what to tell the user
// and whether a doubtful image is read all the same.
#pragma once

#include <cstdint>
#include <string>

#include "disk/disk_image.h"
#include "platform/image_reader.h"

namespace varnello::disk {

enum class FileCheck {
    Accepted,
    NotImageName,  // the name ends in neither .d64 nor .d71
    CannotOpen,    // no regular file that can be opened: missing, a folder, a pipe, a device
    TooSmall,      // too short to hold the header block's link
};

struct ImageFile {
    FileCheck check = FileCheck::Accepted;
    uint64_t size = 0;  // the file's size, when it could be opened
    // Accepted files only: neither the size of a D64 nor of a D71 image, and the size the
    // name's extension calls for.
    bool sizeDoubtful = false;
    uint64_t expectedSize = 0;
};

// The name, the kind of file and its size.
ImageFile CheckImageFile(const std::string& path, const platform::ImageReader& reader);

enum class HeaderLink {
    Right,       // track 18 sector 0 links to track 18 sector 1
    Wrong,       // a doubtful image
    Unreadable,  // the file could not be read
};

HeaderLink ReadHeaderLink(const std::string& path, const platform::ImageReader& reader);

// Reads the image whole into `image`: the file's first bytes, as many as a D71 image has at
// most. False, with nothing loaded, when the file cannot be read or changed size.
bool LoadImage(const std::string& path, uint64_t size, const platform::ImageReader& reader,
               DiskImage& image);

}  // namespace varnello::disk
