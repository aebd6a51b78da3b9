#include "disk/open_image.h"

#include <algorithm>
#include <new>
#include <vector>

#include "disk/block_use.h"
#include "disk/container_directory.h"
#include "disk/containers.h"
#include "disk/gcr_image.h"
#include "disk/geometry.h"
#include "disk/zipcode.h"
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

// A sibling part of a Zipcode pack, as far as a part is read; empty when it cannot be read.
std::vector<uint8_t> ReadZipcodePart(const std::string& path, const platform::ImageReader& reader) {
    const std::optional<uint64_t> size = reader.RegularFileSize(path);
    if (!size)
        return {};
    std::vector<uint8_t> bytes(std::min<uint64_t>(*size, MaxReadSize(ImageFormat::Zipcode)));
    return reader.Read(path, 0, bytes) ? bytes : std::vector<uint8_t>{};
}

// Unpacks the pack whose part `path` is (its bytes already in `image`) with its three siblings
// into the blocks of a D64. A sibling that is missing leaves its blocks unread.
bool UnpackZipcode(const std::string& path, const platform::ImageReader& reader, DiskImage& image) {
    const int opened = ZipcodePartOf(path).value_or(1);
    if (!HasZipcodeSignature(opened, image.bytes))
        return false;
    std::array<std::vector<uint8_t>, kZipcodeParts> siblings;
    std::array<std::span<const uint8_t>, kZipcodeParts> parts;
    for (int part = 1; part <= kZipcodeParts; ++part) {
        const size_t index = static_cast<size_t>(part - 1);
        if (part == opened) {
            parts[index] = image.bytes;
        } else {
            siblings[index] = ReadZipcodePart(ZipcodePartPath(path, part), reader);
            parts[index] = siblings[index];
        }
    }
    ZipcodeDisk disk = DecodeZipcode(parts);
    image.bytes = std::move(disk.bytes);
    image.errors = std::move(disk.errors);
    return true;
}

}  // namespace

ImageFile CheckImageFile(const std::string& path, const platform::ImageReader& reader) {
    ImageFile file;
    const std::optional<ImageFormat> format = ImageFormatOf(path);
    if (!format) {
        const std::optional<FormatNotRead> notRead = FormatNotReadOf(path);
        file.check = notRead ? FileCheck::FormatNotRead : FileCheck::NotImageName;
        file.notRead = notRead.value_or(FormatNotRead::P64);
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
    if (!row.signature.empty()) {
        std::vector<uint8_t> start(row.signature.size());
        if (!reader.Read(path, 0, start)) {
            file.check = FileCheck::CannotOpen;
            return file;
        }
        if (!std::equal(start.begin(), start.end(), row.signature.begin(), row.signature.end(),
                        [](uint8_t a, char b) { return a == static_cast<uint8_t>(b); })) {
            file.check = FileCheck::BadSignature;
            return file;
        }
    }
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
    const uint64_t at =
        FormatInfoOf(format).firstBlockAt + static_cast<uint64_t>(HeaderOffset(*disk));
    if (!reader.Read(path, at, link))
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
        GcrDisk disk =
            format == ImageFormat::Nib ? DecodeNibImage(image.bytes) : DecodeGcrImage(image.bytes);
        // A G71 named .g64, or the other way round, lacks the signature its name calls for.
        if (disk.check == GcrCheck::Decoded && disk.doubleSided != (format == ImageFormat::G71))
            disk.check = GcrCheck::BadSignature;
        if (disk.check != GcrCheck::Decoded) {
            image.Release();
            return {.load = Load::BadSignature, .gcr = disk.check};
        }
        image.bytes = std::move(disk.bytes);
        image.errors = std::move(disk.errors);
    } else if (FormatInfoOf(format).kind == FormatKind::PackedDisk) {
        if (!UnpackZipcode(path, reader, image)) {
            image.Release();
            return {.load = Load::BadSignature, .container = ContainerCheck::BadSignature};
        }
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
        const uint64_t header =
            std::min<uint64_t>(FormatInfoOf(format).firstBlockAt, image.bytes.size());
        image.bytes.erase(image.bytes.begin(),
                          image.bytes.begin() + static_cast<ptrdiff_t>(header));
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
