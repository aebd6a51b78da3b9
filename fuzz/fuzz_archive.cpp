// An ARC (SDA, SFX), Arkive or Library archive read as a container: its directory, every file
// decoded, and the directory as the list shows it. The ARC decoders get most of the runs.
//
// Input: an option byte (bits 0-1: ARC, ARC behind a self-dissolving loader, Arkive or
// Library), then the file.
#include <cstdint>
#include <span>
#include <string>

#include "disk/container_directory.h"
#include "disk/containers.h"
#include "disk/directory.h"
#include "disk/file_chain.h"
#include "viewer/file_read.h"
#include "viewer/image_open.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    using namespace varnello;
    if (size < 1)
        return 0;
    constexpr disk::ImageFormat kFormats[] = {disk::ImageFormat::Arc, disk::ImageFormat::Arc,
                                              disk::ImageFormat::Arkive, disk::ImageFormat::Lbr};
    constexpr const char* kNames[] = {"fuzz.arc", "fuzz.sda", "fuzz.ark", "fuzz.lbr"};
    const int choice = bytes[0] & 3;
    const disk::ImageFormat format = kFormats[choice];

    static disk::DiskImage image;
    image.format = format;
    image.bytes.clear();
    if (choice == 1) {
        // A loader whose BASIC line puts the archive at block 2 of the program file.
        constexpr uint8_t kLoader[] = {0x01, 0x08, 0x0C, 0x08, 8, 0, 0x9E, '(', '2', ')', 0, 0};
        image.bytes.assign(std::begin(kLoader), std::end(kLoader));
        image.bytes.resize(2 * 254);
    }
    image.bytes.insert(image.bytes.end(), bytes + 1, bytes + size);
    image.size = image.bytes.size();
    image.fileName = kNames[choice];
    image.loaded = true;
    const std::span<const uint8_t> file = image.bytes;

    const disk::Container container =
        disk::ReadContainer(disk::ContainerKindFor(format), file, image.fileName);
    for (const disk::ContainerEntry& entry : container.entries) {
        // Every entry lies inside the file; a file either reads whole or not at all.
        if (entry.dataOffset > file.size() || entry.dataLength > file.size() - entry.dataOffset ||
            entry.blocks < 1)
            __builtin_trap();
        const disk::ContainerFileRead read = disk::ReadContainerFile(file, entry);
        if (read.bytes.size() > disk::kMaxDecodedFile ||
            (read.check != disk::FileDecode::Decoded && !read.bytes.empty()) ||
            (entry.arc && read.check == disk::FileDecode::Decoded &&
             read.bytes.size() != entry.arc->length))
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
