#include "disk/image_format.h"

#include <iterator>

#include "disk/containers.h"
#include "platform/path.h"
#include "platform/text.h"

namespace varnello::disk {

namespace {

struct Extension {
    const char* text;
    ImageFormat format;
};

constexpr Extension kDiskExtensions[] = {
    {".d64", ImageFormat::D64}, {".d71", ImageFormat::D71}, {".d81", ImageFormat::D81},
    {".d80", ImageFormat::D80}, {".d82", ImageFormat::D82}, {".g64", ImageFormat::G64},
    {".g71", ImageFormat::G71},
};

}  // namespace

std::optional<ImageFormat> ImageFormatOf(std::string_view path) {
    const std::string_view extension = platform::PathFindExtension(path);
    for (const Extension& known : kDiskExtensions) {
        if (platform::EqualsIgnoringCase(extension, known.text))
            return known.format;
    }
    const std::optional<ContainerKind> kind = ContainerKindOf(path);
    if (!kind)
        return std::nullopt;
    switch (*kind) {
        case ContainerKind::T64:
            return ImageFormat::T64;
        case ContainerKind::Lynx:
            return ImageFormat::Lynx;
        case ContainerKind::P00:
            return ImageFormat::P00;
        case ContainerKind::Prg:
            break;
    }
    return ImageFormat::Prg;
}

const char* FormatName(ImageFormat format) {
    constexpr const char* kNames[] = {"D64", "D71", "D81",  "D80", "D82", "G64",
                                      "G71", "T64", "Lynx", "P00", "PRG"};
    static_assert(std::size(kNames) == std::size(kImageFormats), "a name for every format");
    return kNames[static_cast<size_t>(format)];
}

std::optional<DiskFormat> DiskFormatOf(ImageFormat format) {
    // 1541 and 1571: header on 18/0, directory from 18/1. The 1571's second side keeps its
    // block map on 53/0.
    constexpr DiskFormat k1541 = {.layout = Layout::C1571,
                                  .header = {18, 0},
                                  .headerLink = {18, 1},
                                  .firstDirectory = {18, 1},
                                  .nameAt = 0x90,
                                  .idAt = 0xA2,
                                  .dosTypeAt = 0xA5,
                                  .size = kD64Size,
                                  .sizeWithErrors = kD64Size + kD64Size / kBlockSize};
    DiskFormat k1571 = k1541;
    k1571.size = kD71Size;
    k1571.sizeWithErrors = kD71Size + kD71Size / kBlockSize;
    // 1581: header on 40/0, the block map on 40/1 and 40/2, directory from 40/3.
    constexpr DiskFormat k1581 = {.layout = Layout::C1581,
                                  .header = {40, 0},
                                  .headerLink = {40, 3},
                                  .firstDirectory = {40, 3},
                                  .nameAt = 0x04,
                                  .idAt = 0x16,
                                  .dosTypeAt = 0x19,
                                  .size = kD81Size,
                                  .sizeWithErrors = kD81Size + kD81Size / kBlockSize};
    // 8050 and 8250: header on 39/0 linking to the first block map on 38/0, directory from
    // 39/1.
    constexpr DiskFormat k8050 = {.layout = Layout::C8050,
                                  .header = {39, 0},
                                  .headerLink = {38, 0},
                                  .firstDirectory = {39, 1},
                                  .nameAt = 0x06,
                                  .idAt = 0x18,
                                  .dosTypeAt = 0x1B,
                                  .size = kD80Size,
                                  .sizeWithErrors = kD80Size + kD80Size / kBlockSize};
    DiskFormat k8250 = k8050;
    k8250.layout = Layout::C8250;
    k8250.size = kD82Size;
    k8250.sizeWithErrors = kD82Size + kD82Size / kBlockSize;
    switch (format) {
        case ImageFormat::D64:
            return k1541;
        case ImageFormat::G64: {
            DiskFormat g64 = k1541;
            g64.layout = Layout::C1541Extended;
            return g64;
        }
        case ImageFormat::D71:
        case ImageFormat::G71:
            return k1571;
        case ImageFormat::D81:
            return k1581;
        case ImageFormat::D80:
            return k8050;
        case ImageFormat::D82:
            return k8250;
        case ImageFormat::T64:
        case ImageFormat::Lynx:
        case ImageFormat::P00:
        case ImageFormat::Prg:
            break;
    }
    return std::nullopt;
}

uint64_t MaxReadSize(ImageFormat format) {
    switch (format) {
        case ImageFormat::D64:
        case ImageFormat::D71:
            // A D64 is read as far as a 1571 addresses, and a D71's error bytes with it.
            return kD71Size + kD71Size / kBlockSize;
        case ImageFormat::G64:
        case ImageFormat::G71:
            // 84 half tracks a side, each at most 64 KB by its length field, and the tables.
            return uint64_t{format == ImageFormat::G64 ? 1u : 2u} * (84u * (65536 + 8) + 12);
        case ImageFormat::T64:
        case ImageFormat::Lynx:
            return 16 << 20;  // far beyond any tape or archive of a 64 KB machine
        case ImageFormat::P00:
        case ImageFormat::Prg:
            return 1 << 20;  // more than a file of the largest disk, an 8250's
        case ImageFormat::D81:
        case ImageFormat::D80:
        case ImageFormat::D82:
            return DiskFormatOf(format)->sizeWithErrors;
    }
    return 0;
}

}  // namespace varnello::disk
