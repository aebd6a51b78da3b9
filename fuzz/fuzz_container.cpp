// A T64, Lynx, PC64 or PRG file read as a container: its directory, every file's bytes, and the
// directory as the list shows it. Faster than fuzz_image, so the readers get many more runs.
//
// Input: an option byte (bits 0-1: T64, Lynx, P00 or PRG; bit 2: a sound file's first bytes
// in front of the rest; bits 3-4: the P00's extension letter, p, s, u or r), then the file.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "disk/container_directory.h"
#include "disk/containers.h"
#include "disk/directory.h"
#include "disk/file_chain.h"
#include "fuzz/fuzz_image_layout.h"
#include "viewer/file_read.h"
#include "viewer/image_open.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    using namespace varnello;
    if (size < 1)
        return 0;
    constexpr disk::ImageFormat kFormats[] = {disk::ImageFormat::T64, disk::ImageFormat::Lynx,
                                              disk::ImageFormat::P00, disk::ImageFormat::Prg};
    const disk::ImageFormat format = kFormats[bytes[0] & 3];
    std::string fileName = fuzz::FileNameOf(format);
    if (format == disk::ImageFormat::P00)
        fileName.end()[-3] = "psur"[bytes[0] >> 3 & 3];
    const std::string_view prefix = bytes[0] & 4 ? fuzz::SignedPrefix(format) : "";

    static disk::DiskImage image;
    image.format = format;
    image.bytes.assign(prefix.begin(), prefix.end());
    image.bytes.insert(image.bytes.end(), bytes + 1, bytes + size);
    image.size = image.bytes.size();
    image.fileName = fileName;
    image.loaded = true;
    const std::span<const uint8_t> file = image.bytes;

    const disk::Container container =
        disk::ReadContainer(disk::ContainerKindFor(format), file, fileName);
    for (const disk::ContainerEntry& entry : container.entries) {
        // Every entry lies inside the file, and its bytes are all there.
        if (entry.dataOffset > file.size() || entry.dataLength > file.size() - entry.dataOffset ||
            entry.blocks < 1)
            __builtin_trap();
        const size_t addressBytes = !entry.loadAddressInData && entry.loadAddress ? 2 : 0;
        if (disk::ContainerFileBytes(file, entry).size() != entry.dataLength + addressBytes)
            __builtin_trap();
    }

    const disk::Directory dir = disk::ReadDirectory(image);
    viewer::ListingOf(dir, format);
    static disk::FileData data;
    for (const disk::DirectoryEntry& entry : dir.entries) {
        if (entry.stored)
            viewer::ReadStoredFile(image, *entry.stored, data);
    }
    return 0;
}
