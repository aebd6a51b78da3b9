// A GEOS Convert file read as a container: its entry, its bytes, its records, and the directory
// as the list shows it.
//
// Input: an option byte (bit 0: a sound Convert file's first block in front of the rest, so
// that the fuzzer starts past the signature; bit 1: that block says records), then the file.
#include <cstdint>
#include <span>
#include <string_view>

#include "disk/containers.h"
#include "disk/convert_file.h"
#include "disk/directory.h"
#include "disk/file_chain.h"
#include "viewer/file_read.h"
#include "viewer/image_open.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    using namespace varnello;
    if (size < 1)
        return 0;
    static disk::DiskImage image;
    image.format = disk::ImageFormat::Cvt;
    image.bytes.clear();
    if (bytes[0] & 1) {
        constexpr std::string_view kSignature = "PRG formatted GEOS file V1.0";
        image.bytes.assign(254, 0);
        image.bytes[0] = 0x83;
        image.bytes[21] = bytes[0] >> 1 & 1;
        image.bytes[22] = 7;
        std::copy(kSignature.begin(), kSignature.end(), image.bytes.begin() + 30);
    }
    image.bytes.insert(image.bytes.end(), bytes + 1, bytes + size);
    image.size = image.bytes.size();
    image.fileName = "fuzz.cvt";
    image.loaded = true;
    const std::span<const uint8_t> file = image.bytes;

    const disk::Container container = disk::ReadConvertFile(file);
    if (container.check == disk::ContainerCheck::Read && container.entries.size() != 1)
        __builtin_trap();
    for (const disk::ContainerEntry& entry : container.entries) {
        if (entry.dataOffset > file.size() || entry.dataLength > file.size() - entry.dataOffset)
            __builtin_trap();
        if (disk::ContainerFileBytes(file, entry).size() != entry.dataLength)
            __builtin_trap();
    }
    const std::optional<std::vector<uint8_t>> records = disk::ConvertFileRecords(file);
    if (records && records->size() > file.size())
        __builtin_trap();

    const disk::Directory dir = disk::ReadDirectory(image);
    viewer::ListingOf(dir, image.format);
    static disk::FileData data;
    for (const disk::DirectoryEntry& entry : dir.entries) {
        if (entry.stored)
            viewer::ReadStoredFile(image, *entry.stored, data);
    }
    viewer::ReadStoredGeosRecords(image, data);
    return 0;
}
