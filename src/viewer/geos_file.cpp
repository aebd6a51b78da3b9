#include "viewer/geos_file.h"

#include "disk/geos_convert.h"

namespace varnello::viewer {

std::optional<GeosFile> ReadGeosFile(const disk::DiskImage& image,
                                     const disk::DirectoryEntry& entry) {
    GeosFile file;
    if (image.format == disk::ImageFormat::Cvt) {
        file.bytes = image.bytes;
        file.read.length = static_cast<int>(file.bytes.size());
    } else {
        std::optional<disk::ConvertedFile> converted = disk::ConvertGeosFile(image, entry);
        if (!converted)
            return std::nullopt;
        file.bytes = std::move(converted->bytes);
        file.read = converted->read;
    }
    std::optional<disk::GeosFileParts> parts = disk::SplitConvertFile(file.bytes);
    if (!parts)
        return std::nullopt;
    file.parts = std::move(*parts);
    return file;
}

}  // namespace varnello::viewer
