#include "disk/open_image.h"

#include <cinttypes>
#include <new>

#include "disk/geometry.h"
#include "platform/path.h"
#include "platform/text.h"

namespace varnello::disk {

namespace {

using platform::Format;
using platform::MessageBoxAnswer;
using platform::MessageBoxKind;

// The smallest file that holds the two link bytes of the header block.
constexpr uint64_t kMinimumSize = kHeaderOffset + 2;

}  // namespace

std::optional<uint64_t> CheckImageFile(const std::string& path, platform::MessageBoxHost& host,
                                       const ImageReader& reader) {
    const std::string name(platform::PathFindFileName(path));
    const std::string extension(platform::PathFindExtension(path));
    if (!platform::EqualsIgnoringCase(extension, ".d64") &&
        !platform::EqualsIgnoringCase(extension, ".d71")) {
        host.MessageBox(Format("%s\n\nNot a D64 or D71 image file", name.c_str()),
                        MessageBoxKind::OkWarning);
        return std::nullopt;
    }

    const std::optional<uint64_t> size = reader.RegularFileSize(path);
    if (!size) {
        host.MessageBox("Unable to open file", MessageBoxKind::OkError);
        return std::nullopt;
    }

    if (*size < kMinimumSize) {
        host.MessageBox(Format("\"%s\"\n\nFile is too small to be a D64 or D71 image file.\n\n"
                               "          File size: %" PRIu64
                               "\nMinimum size: 349696\n\nSelect another image.",
                               name.c_str(), *size),
                        MessageBoxKind::OkError);
        return std::nullopt;
    }

    if (*size != static_cast<uint64_t>(kD64Size) && *size != static_cast<uint64_t>(kD71Size)) {
        const unsigned long long expected =
            platform::EqualsIgnoringCase(extension, ".d64") ? kD64Size : kD71Size;
        const std::string upperExtension = platform::ToUpperAscii(extension);
        const std::string text = Format(
            "\"%s\"\n\nFile is not the correct size\nfor a %s image file\n\n"
            "         File size: %" PRIu64 "\nExpected size: %llu\n\nContinue?",
            name.c_str(), upperExtension.c_str(), *size, expected);
        if (host.MessageBox(text, MessageBoxKind::YesNoWarning) != MessageBoxAnswer::Yes) {
            return std::nullopt;
        }
    }

    uint8_t link[2] = {0, 0};
    if (!reader.Read(path, kHeaderOffset, link)) {
        host.MessageBox("Unable to open file", MessageBoxKind::OkError);
        return std::nullopt;
    }
    if (link[0] != 0x12 || link[1] != 0x01) {
        const std::string text = Format(
            "\"%s\"\n\nInvalid bytes found at:\n\nTrack: 18\nSector: 0\n\n"
            "Possible invalid or corrupt image\n\nContinue?",
            name.c_str());
        if (host.MessageBox(text, MessageBoxKind::YesNoWarning) != MessageBoxAnswer::Yes) {
            return std::nullopt;
        }
    }
    return size;
}

bool OpenImage(const std::string& path, DiskImage& image, platform::MessageBoxHost& host,
               std::string& windowTitle, const ImageReader& reader) {
    image.Release();
    const std::optional<uint64_t> size = CheckImageFile(path, host, reader);
    if (!size)
        return false;

    try {
        image.bytes.resize(*size);
    } catch (const std::bad_alloc&) {
        image.Release();
        host.MessageBox("Unable to open file", MessageBoxKind::OkError);
        return false;
    }
    if (!reader.Read(path, 0, image.bytes)) {
        // The file changed under us; what we hold is not the image that was checked.
        image.Release();
        host.MessageBox("Unable to open file", MessageBoxKind::OkError);
        return false;
    }
    image.size = *size;
    image.loaded = true;

    const std::string upperPath = platform::ToUpperAscii(path);
    windowTitle = "Varnello - " + std::string(platform::PathFindFileName(upperPath));
    return true;
}

}  // namespace varnello::disk
