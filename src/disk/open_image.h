// Checking and loading an image file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "disk/disk_image.h"
#include "disk/image_reader.h"
#include "platform/message_box.h"

namespace varnello::disk {

// Checks the file at `path` (extension, size, the link of the header block), asking through
// `host` whether to go on when the size or the header look wrong. Returns the file's size when
// the image may be loaded; nothing after the message of a refusal.
std::optional<uint64_t> CheckImageFile(const std::string& path, platform::MessageBoxHost& host,
                                       const ImageReader& reader = FileSystemImages());

// Releases `image`, checks the file at `path` (extension, size, the link of the header block),
// asking through `host` whether to go on when the size or the header look wrong, and loads it.
// On success sets `windowTitle` to "Varnello - NAME" and returns true; on failure no image is
// loaded and the title is untouched.
bool OpenImage(const std::string& path, DiskImage& image, platform::MessageBoxHost& host,
               std::string& windowTitle, const ImageReader& reader = FileSystemImages());

}  // namespace varnello::disk
