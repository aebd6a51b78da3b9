#include "disk/container_directory.h"

#include "disk/containers.h"

namespace varnello::disk {

ContainerKind ContainerKindFor(ImageFormat format) {
    switch (format) {
        case ImageFormat::T64:
            return ContainerKind::T64;
        case ImageFormat::Lynx:
            return ContainerKind::Lynx;
        case ImageFormat::P00:
            return ContainerKind::P00;
        default:
            return ContainerKind::Prg;
    }
}

Directory ReadContainerDirectory(const DiskImage& image) {
    const Container container = ReadContainer(ContainerKindFor(image.format), image.bytes, image.fileName);
    Directory dir;
    dir.diskName = container.name;
    for (const ContainerEntry& stored : container.entries) {
        DirectoryEntry entry;
        entry.type = stored.type;
        entry.name = stored.name;
        entry.loadAddress = stored.loadAddress;
        entry.blocks = stored.blocks;
        entry.offset = static_cast<int>(stored.dataOffset);
        entry.stored = StoredFile{
            .offset = stored.dataOffset,
            .length = stored.dataLength,
            .addressPrefix = stored.loadAddressInData ? std::nullopt : stored.loadAddress,
            .endCorrected = stored.endCorrected,
            .recordLength = stored.recordLength,
        };
        dir.entries.push_back(entry);
    }
    return dir;
}

std::vector<uint8_t> StoredFileBytes(const DiskImage& image, const StoredFile& file) {
    std::vector<uint8_t> bytes;
    if (file.addressPrefix) {
        bytes.push_back(static_cast<uint8_t>(*file.addressPrefix & 0xFF));
        bytes.push_back(static_cast<uint8_t>(*file.addressPrefix >> 8 & 0xFF));
    }
    if (file.offset < image.bytes.size()) {
        const uint64_t length = std::min<uint64_t>(file.length, image.bytes.size() - file.offset);
        bytes.insert(bytes.end(), image.bytes.begin() + static_cast<ptrdiff_t>(file.offset),
                     image.bytes.begin() + static_cast<ptrdiff_t>(file.offset + length));
    }
    return bytes;
}

}  // namespace varnello::disk
