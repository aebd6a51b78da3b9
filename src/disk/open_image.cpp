#include "disk/open_image.h"

#include <algorithm>
#include <new>

#include "disk/block_use.h"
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
    const FormatInfo& row = FormatInfoOf(*format);
    if (!row.soundSizes.empty()) {
        file.sizeDoubtful =
            std::find(row.soundSizes.begin(), row.soundSizes.end(), *size) == row.soundSizes.end();
        file.expectedSize = row.expectedSize;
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
    const std::optional<DiskFormat> disk = DiskFormatOf(image.format, image.size);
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
        return {.load = Load::Unreadable};
    }
    // A read that comes up short means the file changed under us: what we would hold is not
    // the image that was checked.
    if (!reader.Read(path, 0, image.bytes)) {
        image.Release();
        return {.load = Load::Unreadable};
    }
    image.format = format;
    image.size = size;
    image.fileName = std::string(platform::PathFindFileName(path));
    if (IsGcr(format)) {
        GcrDisk disk = DecodeGcrImage(image.bytes);
        // A G71 named .g64, or the other way round, lacks the signature its name calls for.
        if (disk.check == GcrCheck::Decoded && disk.doubleSided != (format == ImageFormat::G71))
            disk.check = GcrCheck::BadSignature;
        if (disk.check != GcrCheck::Decoded) {
            image.Release();
            return {.load = Load::BadSignature, .gcr = disk.check};
        }
        image.bytes = std::move(disk.bytes);
        image.errors = std::move(disk.errors);
    } else if (IsContainer(format)) {
        const Container container =
            ReadContainer(ContainerKindFor(format), image.bytes, image.fileName);
        // A container with no files opens with an empty list.
        if (container.check != ContainerCheck::Read &&
            container.check != ContainerCheck::NoEntries) {
            image.Release();
            return {.load = Load::BadSignature, .container = container.check};
        }
    } else if (FormatInfoOf(format).kind == FormatKind::Partitioned) {
        image.loaded = true;
        const PartitionTableCheck check = ReadPartitionTable(image).check;
        if (check != PartitionTableCheck::Read) {
            image.Release();
            return {.load = Load::BadSignature, .partitions = check};
        }
    } else {
        // Blocks whose error byte records a read error are as unreadable as undecoded ones.
        const std::vector<uint8_t> errorBytes = ReadErrorBytes(image);
        image.errors.resize(errorBytes.size());
        std::transform(errorBytes.begin(), errorBytes.end(), image.errors.begin(),
                       ErrorOfErrorByte);
    }
    image.loaded = true;
    return {.load = Load::Loaded};
}

}  // namespace varnello::disk
