#include "disk/directory.h"

#include <algorithm>
#include <bit>

#include "disk/file_blocks.h"
#include "disk/geometry.h"
#include "platform/text.h"

namespace varnello::disk {

namespace {

using platform::AppendUtf8;

// The directory is read the same way from an image held in memory and from one read block by
// block; Image is DiskImage or FileBlocks.

// Header bytes as far as the image holds them; bytes beyond its end read as 0.
template <class Image>
uint8_t HeaderByte(const Image& image, int index) {
    return image.Byte(static_cast<uint64_t>(kHeaderOffset) + index);
}

uint64_t SizeOf(const DiskImage& image) {
    return image.size;
}
uint64_t SizeOf(const FileBlocks& image) {
    return image.size();
}

template <class Image>
int CountFreeBlocks(const Image& image) {
    int free = 0;
    for (int track = 1; track <= 35; ++track) {
        if (track != kDirectoryTrack) {
            free += HeaderByte(image, 4 * track);
        }
    }
    if (SizeOf(image) == static_cast<uint64_t>(kD71Size)) {
        const std::span<const uint8_t> map = image.Block(kSide2MapOffset);
        for (size_t i = 0; i < map.size() && i < 105; ++i) {
            free += std::popcount(map[i]);
        }
    }
    return free;
}

template <class Image>
std::optional<int> LoadAddress(const Image& image, uint8_t type, int track, int sector) {
    if (type != 0x02 && type != 0x82 && type != 0xC2)
        return std::nullopt;
    // None when the first block does not exist or lies beyond the end of the image.
    const std::span<const uint8_t> first = image.Block(SectorOffset(track, sector));
    if (first.empty())
        return std::nullopt;
    return first[2] + 256 * first[3];
}

template <class Image>
DirectoryEntry MakeEntry(const Image& image, std::span<const uint8_t> entry, int sector, int slot) {
    DirectoryEntry e;
    e.type = entry[2];
    e.firstTrack = entry[3];
    e.firstSector = entry[4];
    e.loadAddress = LoadAddress(image, entry[2], entry[3], entry[4]);
    std::copy_n(entry.begin() + 5, 16, e.name.begin());
    e.blocks = entry[30] + 256 * entry[31];
    e.geosType = entry[24];
    e.offset = kHeaderOffset + 256 * sector + 32 * slot + 5;
    return e;
}

template <class Image>
Directory Read(const Image& image) {
    Directory dir;
    dir.blocksFree = CountFreeBlocks(image);

    dir.geosDisk = HeaderByte(image, 0xAD) == 'G' && HeaderByte(image, 0xAE) == 'E' &&
                   HeaderByte(image, 0xAF) == 'O' && HeaderByte(image, 0xB0) == 'S';
    for (int i = 0; i < 16; ++i) {
        const uint8_t byte = HeaderByte(image, 0x90 + i);
        if (byte == 0)
            break;
        dir.diskName.push_back(byte);
    }

    // The ID and DOS type bytes stand for themselves, untranslated; a 0 byte ends the text.
    for (const auto& [text, at] : {std::pair{&dir.diskId, 0xA2}, std::pair{&dir.dosType, 0xA5}}) {
        for (int i = 0; i < 2 && HeaderByte(image, at + i) != 0; ++i) {
            AppendUtf8(*text, HeaderByte(image, at + i));
        }
    }

    // Walk the directory blocks of track 18 from sector 1. Each sector is read at most once, so
    // a looping chain ends, and at most 18 blocks of 8 entries stay well inside the row tables.
    bool visited[19] = {};
    int sector = 1;
    while (true) {
        const std::span<const uint8_t> block = image.Block(SectorOffset(kDirectoryTrack, sector));
        if (block.empty())
            break;
        visited[sector] = true;
        for (int slot = 0; slot < 8; ++slot) {
            const std::span<const uint8_t> entry =
                block.subspan(32 * static_cast<size_t>(slot), 32);
            if (entry[5] == 0x00 || entry[5] == 0x01 || entry[2] == 0x00)
                continue;
            if (entry[3] > 70) {
                dir.ok = false;
                break;
            }
            dir.entries.push_back(MakeEntry(image, entry, sector, slot));
        }
        const int nextTrack = block[0];
        const int nextSector = block[1];
        if (nextTrack != kDirectoryTrack || nextSector == 0xFF || nextSector <= 1 ||
            nextSector > 18 || visited[nextSector]) {
            break;
        }
        sector = nextSector;
    }
    return dir;
}

}  // namespace

Directory ReadDirectory(const DiskImage& image) {
    return Read(image);
}

Directory ReadDirectory(const FileBlocks& image) {
    image.ReadAhead(kHeaderOffset, 19);  // the directory track in one read
    if (image.size() == static_cast<uint64_t>(kD71Size))
        image.ReadAhead(kSide2MapOffset, 1);
    return Read(image);
}

}  // namespace varnello::disk
