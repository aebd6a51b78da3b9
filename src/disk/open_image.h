// Checking and loading an image file.
#pragma once

#include <string>

#include "disk/disk_image.h"
#include "platform/message_box.h"

namespace varnello::disk {

// Releases `image`, checks the file at `path` (extension, size, the link of the header block),
// asking through `host` whether to go on when the size or the header look wrong, and loads it.
// On success sets `windowTitle` to "Varnello - NAME" and returns true; on failure no image is
// loaded and the title is untouched.
bool OpenImage(const std::string& path, DiskImage& image, platform::MessageBoxHost& host,
               std::string& windowTitle);

}  // namespace varnello::disk
