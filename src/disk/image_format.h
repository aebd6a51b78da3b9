// The image and container formats read, and where each disk format keeps its header and
// directory.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "disk/geometry.h"

namespace varnello::disk {

enum class ImageFormat : uint8_t {
    D64,
    D71,
    D81,
    D80,
    D82,
    G64,  // GCR bit streams of a 1541 disk
    G71,  // GCR bit streams of a 1571 disk
    T64,  // tape image
    Lynx,
    P00,  // PC64 file: one Commodore file with its name
    Prg,  // a loose program file
};

// Every format read, in the order of ImageFormat.
constexpr ImageFormat kImageFormats[] = {
    ImageFormat::D64,  ImageFormat::D71, ImageFormat::D81, ImageFormat::D80,
    ImageFormat::D82,  ImageFormat::G64, ImageFormat::G71, ImageFormat::T64,
    ImageFormat::Lynx, ImageFormat::P00, ImageFormat::Prg,
};

// The format a file name's extension stands for, case ignored; nothing for any other name.
std::optional<ImageFormat> ImageFormatOf(std::string_view path);

// Upper-case name of the format, as messages name it: "D64", "Lynx", "P00", "PRG".
const char* FormatName(ImageFormat format);

constexpr bool IsGcr(ImageFormat format) {
    return format == ImageFormat::G64 || format == ImageFormat::G71;
}
constexpr bool IsContainer(ImageFormat format) {
    return format == ImageFormat::T64 || format == ImageFormat::Lynx ||
           format == ImageFormat::P00 || format == ImageFormat::Prg;
}
// Sector images stored block after block: read block by block straight from the file.
constexpr bool IsSectorImage(ImageFormat format) {
    return !IsGcr(format) && !IsContainer(format);
}

struct TrackSector {
    int track;
    int sector;
};

// Where a CBM DOS disk keeps its header and directory, and how much of a file may be read.
struct DiskFormat {
    Layout layout;
    TrackSector header;          // the header block
    TrackSector headerLink;      // where the header block links on a sound disk
    TrackSector firstDirectory;  // the first directory block
    int nameAt;                  // disk name: 16 bytes of the header block
    int idAt;                    // disk ID: 2 bytes
    int dosTypeAt;               // DOS type: 2 bytes
    uint64_t size;               // the image's size; with an error byte per block also sound
    uint64_t sizeWithErrors;
};

// The disk format of a disk image (G64 and G71 as the D64 and D71 they decode to); nothing for
// containers.
std::optional<DiskFormat> DiskFormatOf(ImageFormat format);

// The most bytes of a file that are read: what the format can address, or for G64, G71 and the
// containers what any sound file of the format holds.
uint64_t MaxReadSize(ImageFormat format);

}  // namespace varnello::disk
