#include "disk/open_image.h"

#include <cinttypes>
#include <filesystem>
#include <fstream>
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

bool Fail(std::ifstream& file) {
    if (file.is_open())
        file.close();
    return false;
}

}  // namespace

bool OpenImage(const std::string& path, DiskImage& image, platform::MessageBoxHost& host,
               std::string& windowTitle) {
    image.Release();

    const std::string name(platform::PathFindFileName(path));
    const std::string extension(platform::PathFindExtension(path));
    if (!platform::EqualsIgnoringCase(extension, ".d64") &&
        !platform::EqualsIgnoringCase(extension, ".d71")) {
        host.MessageBox(Format("%s\n\nNot a D64 or D71 image file", name.c_str()),
                        MessageBoxKind::OkWarning);
        return false;
    }

    // Only regular files: a folder, a pipe or a device named *.d64 is not an image, and
    // opening a pipe would wait for ever.
    std::error_code error;
    const bool regular = std::filesystem::is_regular_file(path, error);
    const uint64_t size = regular ? std::filesystem::file_size(path, error) : 0;
    std::ifstream file;
    if (regular && !error) {
        file.open(path, std::ios::binary);
    }
    if (!file.is_open()) {
        host.MessageBox("Unable to open file", MessageBoxKind::OkError);
        return false;
    }

    if (size < kMinimumSize) {
        host.MessageBox(Format("\"%s\"\n\nFile is too small to be a D64 or D71 image file.\n\n"
                               "          File size: %" PRIu64
                               "\nMinimum size: 349696\n\nSelect another image.",
                               name.c_str(), size),
                        MessageBoxKind::OkError);
        return Fail(file);
    }

    if (size != static_cast<uint64_t>(kD64Size) && size != static_cast<uint64_t>(kD71Size)) {
        const unsigned long long expected =
            platform::EqualsIgnoringCase(extension, ".d64") ? kD64Size : kD71Size;
        const std::string upperExtension = platform::ToUpperAscii(extension);
        const std::string text = Format(
            "\"%s\"\n\nFile is not the correct size\nfor a %s image file\n\n"
            "         File size: %" PRIu64 "\nExpected size: %llu\n\nContinue?",
            name.c_str(), upperExtension.c_str(), size, expected);
        if (host.MessageBox(text, MessageBoxKind::YesNoWarning) != MessageBoxAnswer::Yes) {
            return Fail(file);
        }
    }

    char link[2] = {0, 0};
    file.seekg(kHeaderOffset);
    file.read(link, 2);
    if (!file) {
        host.MessageBox("Unable to open file", MessageBoxKind::OkError);
        return Fail(file);
    }
    if (static_cast<uint8_t>(link[0]) != 0x12 || static_cast<uint8_t>(link[1]) != 0x01) {
        const std::string text = Format(
            "\"%s\"\n\nInvalid bytes found at:\n\nTrack: 18\nSector: 0\n\n"
            "Possible invalid or corrupt image\n\nContinue?",
            name.c_str());
        if (host.MessageBox(text, MessageBoxKind::YesNoWarning) != MessageBoxAnswer::Yes) {
            return Fail(file);
        }
    }

    try {
        image.bytes.resize(size);
    } catch (const std::bad_alloc&) {
        image.Release();
        host.MessageBox("Unable to open file", MessageBoxKind::OkError);
        return Fail(file);
    }
    file.seekg(0);
    uint64_t done = 0;
    while (done < size && file) {
        file.read(reinterpret_cast<char*>(image.bytes.data() + done),
                  static_cast<std::streamsize>(size - done));
        done += static_cast<uint64_t>(file.gcount());
    }
    file.close();
    if (done != size) {
        // The file changed under us; what we hold is not the image that was checked.
        image.Release();
        host.MessageBox("Unable to open file", MessageBoxKind::OkError);
        return false;
    }
    image.size = size;
    image.loaded = true;

    const std::string upperPath = platform::ToUpperAscii(path);
    windowTitle = "Varnello - " + std::string(platform::PathFindFileName(upperPath));
    return true;
}

}  // namespace varnello::disk
