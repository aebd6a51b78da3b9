#include "disk/container_directory.h"

#include "disk/containers.h"

namespace varnello::disk {

ContainerKind ContainerKindFor(ImageFormat format) {
    return FormatInfoOf(format).container.value_or(ContainerKind::Prg);
}

Directory ReadContainerDirectory(const DiskImage& image) {
    const Container container =
        ReadContainer(ContainerKindFor(image.format), image.bytes, image.fileName);
    Directory dir;
    dir.diskName = container.name;
    dir.faults = container.directoryFaults;
    // A GEOS file's name is listed in the character set of the GEOS disk it came from.
    dir.geosDisk = container.kind == ContainerKind::Cvt;
    for (const ContainerEntry& stored : container.entries) {
        DirectoryEntry entry;
        entry.type = stored.type;
        entry.name = stored.name;
        entry.loadAddress = stored.loadAddress;
        entry.blocks = stored.blocks;
        entry.geosType = stored.geosType;
        entry.offset = static_cast<int>(stored.dataOffset);
        entry.stored = stored;
        dir.entries.push_back(entry);
    }
    return dir;
}

}  // namespace varnello::disk
