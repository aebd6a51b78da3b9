// A container's directory (T64, Lynx, PC64, a loose program file) as a disk directory.
#pragma once

#include <cstdint>
#include <vector>

#include "disk/containers.h"
#include "disk/directory.h"
#include "disk/disk_image.h"

namespace varnello::disk {

// The container kind of a container format.
ContainerKind ContainerKindFor(ImageFormat format);

Directory ReadContainerDirectory(const DiskImage& image);

}  // namespace varnello::disk
