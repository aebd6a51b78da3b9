// Checking an image file and loading it, as values: the caller decides what to tell the user
// and whether a doubtful image is read all the same.
#pragma once

#include <cstdint>
#include <string>

#include "disk/cmd_partitions.h"
#include "disk/containers.h"
#include "disk/disk_image.h"
#include "disk/gcr_image.h"
#include "disk/image_format.h"
#include "platform/image_reader.h"

namespace varnello::disk {

enum class FileCheck {
    Accepted,
    NotImageName,   // the name's extension is that of no format read
    CannotOpen,     // no regular file that can be opened: missing, a folder, a pipe, a device
    TooSmall,       // too short to hold the header block's link, or a container's header
    BadSignature,   // an X64 that does not start with its signature
    FormatNotRead,  // the name's extension is that of a format known but not read (`notRead`)
};

struct ImageFile {
    FileCheck check = FileCheck::Accepted;
    ImageFormat format = ImageFormat::D64;       // from the name's extension
    FormatNotRead notRead = FormatNotRead::P64;  // FormatNotRead: which format
    uint64_t size = 0;                           // the file's size, when it could be opened
    uint64_t minimumSize = 0;                    // TooSmall: the least the format needs
    // Accepted disk images only: not a size the image's format has (D64 and D71: neither the
    // size of a D64 nor of a D71 image), and the size the name's extension calls for.
    bool sizeDoubtful = false;
    uint64_t expectedSize = 0;
};

// The name, the kind of file and its size.
ImageFile CheckImageFile(const std::string& path, const platform::ImageReader& reader);

enum class HeaderLink {
    Right,       // the header block links to where the format keeps it (1541: 18/1)
    Wrong,       // a doubtful image
    Unreadable,  // the file could not be read
};

// The link of the header block of a disk image stored block after block, read from the file.
HeaderLink ReadHeaderLink(const std::string& path, ImageFormat format,
                          const platform::ImageReader& reader);
// The same of an image in memory (G64 and G71 once decoded).
HeaderLink ReadHeaderLink(const DiskImage& image);

enum class Load {
    Loaded,
    Unreadable,    // the file could not be read, or changed size
    BadSignature,  // G64, G71, NIB, Zipcode, containers and CMD FD disks: not of its name's format
};

struct LoadResult {
    Load load = Load::Loaded;
    // BadSignature: what was wrong with a G64, G71 or NIB, or with a container (a Zipcode part:
    // BadSignature).
    GcrCheck gcr = GcrCheck::Decoded;
    ContainerCheck container = ContainerCheck::Read;
    PartitionTableCheck partitions = PartitionTableCheck::Read;
};

// Reads the image whole into `image`: as many of the file's first bytes as its format can
// address at most. G64, G71 and NIB are decoded into their blocks, an X64's header is left out;
// a Zipcode part is unpacked with its sibling parts, read from beside it. Nothing is loaded
// unless Loaded.
LoadResult LoadImage(const std::string& path, ImageFormat format, uint64_t size,
                     const platform::ImageReader& reader, DiskImage& image);

}  // namespace varnello::disk
