#include "disk/open_image.h"

#include <algorithm>
#include <new>

#include "disk/container_directory.h"
#include "disk/containers.h"
#include "disk/gcr_image.h"
#include "disk/geometry.h"
#include "platform/path.h"
#include "platform/text.h"

namespace varnello::disk {

namespace {

int HeaderOffset(const DiskFormat& format) {
    return SectorOffset(format.layout, format.header.track, format.header.sector);
}

// The least a file of the format must hold: a disk image its header block's link, a G64 its
// signature and track count, a container its header.
uint64_t MinimumSize(ImageFormat format) {
    if (const std::optional<DiskFormat> disk = DiskFormatOf(format); disk && !IsGcr(format))
        return static_cast<uint64_t>(HeaderOffset(*disk)) + 2;
    switch (format) {
        case ImageFormat::G64:
        case ImageFormat::G71:
            return 12;
        case ImageFormat::T64:
            return 64;
        case ImageFormat::P00:
            return 26;
        case ImageFormat::Lynx:
            return 2;  // at least a load address; the reader checks the rest
        default:
            return 0;
    }
}

const char* GcrProblem(GcrCheck check, ImageFormat format) {
    switch (check) {
        case GcrCheck::TooSmall:
            return "the file ends inside its track table";
        case GcrCheck::BadSignature:
            return format == ImageFormat::G64 ? "no \"GCR-1541\" signature"
                                              : "no \"GCR-1571\" signature";
        case GcrCheck::BadTrackTable:
            return "its track table is damaged";
        case GcrCheck::Decoded:
            break;
    }
    return "";
}

HeaderLink LinkOf(const uint8_t link[2], const DiskFormat& format) {
    return link[0] == format.headerLink.track && link[1] == format.headerLink.sector
               ? HeaderLink::Right
               : HeaderLink::Wrong;
}

}  // namespace

ImageFile CheckImageFile(const std::string& path, const platform::ImageReader& reader) {
    ImageFile file;
    const std::optional<ImageFormat> format = ImageFormatOf(path);
    if (!format) {
        file.check = FileCheck::NotImageName;
        return file;
    }
    file.format = *format;
    const std::optional<uint64_t> size = reader.RegularFileSize(path);
    if (!size) {
        file.check = FileCheck::CannotOpen;
        return file;
    }
    file.size = *size;
    file.minimumSize = MinimumSize(*format);
    if (*size < file.minimumSize) {
        file.check = FileCheck::TooSmall;
        return file;
    }
    if (*format == ImageFormat::D64 || *format == ImageFormat::D71) {
        // Either size will do for either name.
        file.sizeDoubtful =
            *size != static_cast<uint64_t>(kD64Size) && *size != static_cast<uint64_t>(kD71Size);
        file.expectedSize = *format == ImageFormat::D64 ? kD64Size : kD71Size;
    } else if (const std::optional<DiskFormat> disk = DiskFormatOf(*format);
               disk && !IsGcr(*format)) {
        // An image may carry an error byte per block after its blocks.
        file.sizeDoubtful = *size != disk->size && *size != disk->sizeWithErrors;
        file.expectedSize = disk->size;
    }
    return file;
}

HeaderLink ReadHeaderLink(const std::string& path, ImageFormat format,
                          const platform::ImageReader& reader) {
    const std::optional<DiskFormat> disk = DiskFormatOf(format);
    if (!disk)
        return HeaderLink::Right;
    uint8_t link[2] = {0, 0};
    if (!reader.Read(path, static_cast<uint64_t>(HeaderOffset(*disk)), link))
        return HeaderLink::Unreadable;
    return LinkOf(link, *disk);
}

HeaderLink ReadHeaderLink(const DiskImage& image) {
    const std::optional<DiskFormat> disk = DiskFormatOf(image.format);
    if (!disk)
        return HeaderLink::Right;
    const std::span<const uint8_t> header = image.Block(HeaderOffset(*disk));
    if (header.empty())
        return HeaderLink::Wrong;
    return LinkOf(header.data(), *disk);
}

LoadResult LoadImage(const std::string& path, ImageFormat format, uint64_t size,
                     const platform::ImageReader& reader, DiskImage& image) {
    image.Release();
    try {
        image.bytes.resize(std::min<uint64_t>(size, MaxReadSize(format)));
    } catch (const std::bad_alloc&) {
        image.Release();
        return {Load::Unreadable, {}};
    }
    // A read that comes up short means the file changed under us: what we would hold is not
    // the image that was checked.
    if (!reader.Read(path, 0, image.bytes)) {
        image.Release();
        return {Load::Unreadable, {}};
    }
    image.format = format;
    image.size = size;
    image.fileName = std::string(platform::PathFindFileName(path));
    if (IsGcr(format)) {
        GcrDisk disk = DecodeGcrImage(image.bytes);
        const bool wrongSides = disk.check == GcrCheck::Decoded &&
                                disk.doubleSided != (format == ImageFormat::G71);
        if (disk.check != GcrCheck::Decoded || wrongSides) {
            image.Release();
            return {Load::BadSignature,
                    GcrProblem(wrongSides ? GcrCheck::BadSignature : disk.check, format)};
        }
        image.bytes = std::move(disk.bytes);
        image.errors = std::move(disk.errors);
    } else if (IsContainer(format)) {
        const Container container = ReadContainer(ContainerKindFor(format), image.bytes,
                                                  image.fileName);
        if (container.check == ContainerCheck::TooSmall ||
            container.check == ContainerCheck::BadSignature) {
            image.Release();
            return {Load::BadSignature, container.problem};
        }
    }
    image.loaded = true;
    return {Load::Loaded, {}};
}

}  // namespace varnello::disk
