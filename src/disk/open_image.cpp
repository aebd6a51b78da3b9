#include "disk/open_image.h"

#include <algorithm>
#include <new>

#include "disk/geometry.h"
#include "platform/path.h"
#include "platform/text.h"

namespace varnello::disk {

namespace {

// The smallest file that holds the two link bytes of the header block.
constexpr uint64_t kMinimumSize = kHeaderOffset + 2;

}  // namespace

ImageFile CheckImageFile(const std::string& path, const platform::ImageReader& reader) {
    ImageFile file;
    const std::string_view extension = platform::PathFindExtension(path);
    const bool d64 = platform::EqualsIgnoringCase(extension, ".d64");
    if (!d64 && !platform::EqualsIgnoringCase(extension, ".d71")) {
        file.check = FileCheck::NotImageName;
        return file;
    }
    const std::optional<uint64_t> size = reader.RegularFileSize(path);
    if (!size) {
        file.check = FileCheck::CannotOpen;
        return file;
    }
    file.size = *size;
    if (*size < kMinimumSize) {
        file.check = FileCheck::TooSmall;
        return file;
    }
    file.sizeDoubtful =
        *size != static_cast<uint64_t>(kD64Size) && *size != static_cast<uint64_t>(kD71Size);
    file.expectedSize = d64 ? kD64Size : kD71Size;
    return file;
}

HeaderLink ReadHeaderLink(const std::string& path, const platform::ImageReader& reader) {
    uint8_t link[2] = {0, 0};
    if (!reader.Read(path, kHeaderOffset, link))
        return HeaderLink::Unreadable;
    return link[0] == 0x12 && link[1] == 0x01 ? HeaderLink::Right : HeaderLink::Wrong;
}

bool LoadImage(const std::string& path, uint64_t size, const platform::ImageReader& reader,
               DiskImage& image) {
    image.Release();
    try {
        image.bytes.resize(std::min<uint64_t>(size, kMaxImageSize));
    } catch (const std::bad_alloc&) {
        image.Release();
        return false;
    }
    // A read that comes up short means the file changed under us: what we would hold is not
    // the image that was checked.
    if (!reader.Read(path, 0, image.bytes)) {
        image.Release();
        return false;
    }
    image.size = size;
    image.loaded = true;
    return true;
}

}  // namespace varnello::disk
