#include "disk/directory.h"

#include <algorithm>
#include <bit>

#include "disk/chain_walk.h"
#include "disk/container_directory.h"
#include "disk/file_blocks.h"
#include "disk/geometry.h"
#include "platform/text.h"

namespace varnello::disk {

namespace {

using platform::AppendUtf8;

// The directory is read the same way from an image held in memory and from one read block by
// block; Image is DiskImage or FileBlocks.

uint64_t SizeOf(const DiskImage& image) {
    return image.size;
}
uint64_t SizeOf(const FileBlocks& image) {
    return image.size();
}
ImageFormat FormatOf(const DiskImage& image) {
    return image.format;
}
ImageFormat FormatOf(const FileBlocks& image) {
    return image.format();
}

// A disk's blocks as the format addresses them.
template <class Image>
class Disk {
  public:
    Disk(const Image& image, const DiskFormat& format) : image_(image), format_(format) {}

    std::span<const uint8_t> Block(int track, int sector) const {
        return image_.Block(SectorOffset(format_.layout, track, sector));
    }
    // Header bytes as far as the image holds them; bytes beyond its end read as 0.
    uint8_t HeaderByte(int index) const {
        const int header =
            SectorOffset(format_.layout, format_.header.track, format_.header.sector);
        return image_.Byte(static_cast<uint64_t>(header) + static_cast<uint64_t>(index));
    }

    const Image& image() const { return image_; }
    const DiskFormat& format() const { return format_; }

  private:
    const Image& image_;
    const DiskFormat& format_;
};

// Free blocks in a block map of `perTrack` bytes a track from `first` on, whose first byte is
// the track's count: the tracks from `low` to `high`, except the directory track.
int CountInMap(std::span<const uint8_t> map, size_t first, size_t perTrack, int low, int high,
               int directoryTrack) {
    int free = 0;
    for (int track = low; track <= high; ++track) {
        const size_t at = first + perTrack * static_cast<size_t>(track - low);
        if (track != directoryTrack && at < map.size())
            free += map[at];
    }
    return free;
}

template <class Image>
int CountFreeBlocks(const Disk<Image>& disk) {
    const ImageFormat format = FormatOf(disk.image());
    switch (disk.format().layout) {
        case Layout::C1571:
        case Layout::C1541Extended: {
            int free = 0;
            for (int track = 1; track <= 35; ++track) {
                if (track != kDirectoryTrack)
                    free += disk.HeaderByte(4 * track);
            }
            // The second side's map: a bit per free block on 53/0.
            const bool doubleSided = format == ImageFormat::G71 ||
                                     (format != ImageFormat::G64 &&
                                      SizeOf(disk.image()) == static_cast<uint64_t>(kD71Size));
            if (doubleSided) {
                const std::span<const uint8_t> map = disk.image().Block(kSide2MapOffset);
                for (size_t i = 0; i < map.size() && i < 105; ++i)
                    free += std::popcount(map[i]);
            }
            return free;
        }
        case Layout::C1581:
            // Two map blocks of 40 tracks, six bytes a track from byte 16.
            return CountInMap(disk.Block(40, 1), 16, 6, 1, 40, 40) +
                   CountInMap(disk.Block(40, 2), 16, 6, 41, 80, 40);
        case Layout::C8050:
        case Layout::C8250: {
            // Map blocks of 50 tracks on 38/0, 38/3, 38/6 and 38/9, five bytes a track from
            // byte 6.
            const int lastTrack = LastTrack(disk.format().layout);
            int free = 0;
            for (int low = 1, sector = 0; low <= lastTrack; low += 50, sector += 3)
                free += CountInMap(disk.Block(38, sector), 6, 5, low, std::min(low + 49, lastTrack),
                                   39);
            return free;
        }
    }
    return 0;
}

// A 1581 sub-directory's maps have the layout of the disk's: tracks 1-40 on its sector 1, 41-80
// on its sector 2. A partition lies wholly on one side of track 40.
template <class Image>
int CountFreeBlocks(const Disk<Image>& disk, const Subdirectory& sub) {
    const bool low = sub.firstTrack < 40;
    const int mapFirstTrack = low ? 1 : 41;
    return CountInMap(disk.Block(sub.firstTrack, low ? 1 : 2),
                      16 + 6 * static_cast<size_t>(sub.firstTrack - mapFirstTrack), 6,
                      sub.firstTrack, sub.lastTrack, sub.firstTrack);
}

template <class Image>
std::optional<int> LoadAddress(const Disk<Image>& disk, uint8_t type, int track, int sector) {
    if (type != 0x02 && type != 0x82 && type != 0xC2)
        return std::nullopt;
    // None when the first block does not exist or lies beyond the end of the image.
    const std::span<const uint8_t> first = disk.Block(track, sector);
    if (first.empty())
        return std::nullopt;
    return first[2] + 256 * first[3];
}

template <class Image>
DirectoryEntry MakeEntry(const Disk<Image>& disk, std::span<const uint8_t> entry, int blockOffset,
                         int slot) {
    DirectoryEntry e;
    e.type = entry[2];
    e.firstTrack = entry[3];
    e.firstSector = entry[4];
    e.loadAddress = LoadAddress(disk, entry[2], entry[3], entry[4]);
    std::copy_n(entry.begin() + 5, 16, e.name.begin());
    e.blocks = entry[30] + 256 * entry[31];
    e.geosType = entry[24];
    e.offset = blockOffset + 32 * slot + 5;
    return e;
}

// A 1581 disk formatted for CP/M keeps its files in a directory of its own; the CBM directory
// holds one file that covers the whole disk, and no block is free.
bool IsCpmDisk(const Directory& dir, const DiskFormat& format) {
    static constexpr uint8_t kCpmMark[16] = {'C', 'O', 'P', 'Y', 'R', 'I', 'G', 'H',
                                             'T', ' ', 'C', 'B', 'M', ' ', '8', '6'};
    return format.layout == Layout::C1581 && dir.blocksFree == 0 && dir.entries.size() == 1 &&
           std::equal(std::begin(kCpmMark), std::end(kCpmMark), dir.entries[0].name.begin());
}

// The disk's directory, or the sub-directory `sub` of a 1581 disk whose header, maps and
// directory `format` places on its first track.
template <class Image>
Directory ReadDisk(const Image& image, const DiskFormat& format,
                   const Subdirectory* sub = nullptr) {
    const Disk<Image> disk(image, format);
    Directory dir;
    dir.blocksFree = sub ? CountFreeBlocks(disk, *sub) : CountFreeBlocks(disk);

    dir.geosDisk = disk.HeaderByte(0xAD) == 'G' && disk.HeaderByte(0xAE) == 'E' &&
                   disk.HeaderByte(0xAF) == 'O' && disk.HeaderByte(0xB0) == 'S';
    for (int i = 0; i < 16; ++i) {
        const uint8_t byte = disk.HeaderByte(format.nameAt + i);
        if (byte == 0)
            break;
        dir.diskName.push_back(byte);
    }

    // The ID and DOS type bytes stand for themselves, untranslated; a 0 byte ends the text.
    for (const auto& [text, at] :
         {std::pair{&dir.diskId, format.idAt}, std::pair{&dir.dosType, format.dosTypeAt}}) {
        for (int i = 0; i < 2 && disk.HeaderByte(at + i) != 0; ++i) {
            AppendUtf8(*text, disk.HeaderByte(at + i));
        }
    }

    // The directory blocks of the directory track, each read at most once, as the chain leads.
    const int lastTrack = LastTrack(format.layout) == 42 ? kLastTrack : LastTrack(format.layout);
    VisitedBlocks visited;
    WalkChain(image, format.layout, format.firstDirectory.track, format.firstDirectory.sector,
              visited, DirectoryChainRules(format), [&](const ChainBlock& block) {
                  for (int slot = 0; slot < 8; ++slot) {
                      const std::span<const uint8_t> entry =
                          block.bytes.subspan(32 * static_cast<size_t>(slot), 32);
                      if (entry[5] == 0x00 || entry[5] == 0x01 || entry[2] == 0x00)
                          continue;
                      if (entry[3] > lastTrack) {
                          dir.ok = false;
                          break;
                      }
                      dir.entries.push_back(MakeEntry(disk, entry, block.offset, slot));
                  }
              });
    dir.cpmDisk = !sub && IsCpmDisk(dir, format);
    if (dir.cpmDisk)
        dir.entries.clear();
    return dir;
}

template <class Image>
Directory Read(const Image& image) {
    const std::optional<DiskFormat> format = DiskFormatOf(FormatOf(image));
    return format ? ReadDisk(image, *format) : Directory{};
}

}  // namespace

Directory ReadDirectory(const DiskImage& image) {
    if (IsContainer(image.format))
        return ReadContainerDirectory(image);
    Directory dir = Read(image);
    // A D64's or D71's error bytes mark blocks too, but only a GCR image says it at opening.
    if (IsGcr(image.format)) {
        dir.unreadableBlocks = static_cast<int>(
            std::count_if(image.errors.begin(), image.errors.end(),
                          [](SectorError error) { return error != SectorError::None; }));
    }
    return dir;
}

Directory ReadDirectory(const FileBlocks& image) {
    const std::optional<DiskFormat> format = DiskFormatOf(image.format());
    if (!format)
        return {};
    // The directory track in one read.
    const int track = format->firstDirectory.track;
    image.ReadAhead(SectorOffset(format->layout, track, 0), SectorsOnTrack(format->layout, track));
    if (format->layout == Layout::C1571 && image.size() == static_cast<uint64_t>(kD71Size))
        image.ReadAhead(kSide2MapOffset, 1);
    return Read(image);
}

bool IsPartition(const DiskImage& image, const DirectoryEntry& entry) {
    return !entry.stored && image.layout() == Layout::C1581 && (entry.type & 7) == 5;
}

std::optional<Subdirectory> SubdirectoryOf(const DiskImage& image, const DirectoryEntry& entry) {
    constexpr int kSectors = 40;  // on every 1581 track
    if (!IsPartition(image, entry) || entry.firstSector != 0 || entry.blocks < 3 * kSectors ||
        entry.blocks % kSectors != 0)
        return std::nullopt;
    const Subdirectory sub{entry.firstTrack, entry.firstTrack + entry.blocks / kSectors - 1};
    if (sub.firstTrack < 1 || sub.lastTrack > LastTrack(Layout::C1581) ||
        (sub.firstTrack <= 40 && sub.lastTrack >= 40))
        return std::nullopt;
    const std::span<const uint8_t> header =
        image.Block(SectorOffset(Layout::C1581, sub.firstTrack, 0));
    if (header.empty() || header[2] != 'D')
        return std::nullopt;
    return sub;
}

Directory ReadDirectory(const DiskImage& image, const Subdirectory& subdirectory) {
    std::optional<DiskFormat> format = DiskFormatOf(image.format);
    if (!format || format->layout != Layout::C1581)
        return {};
    format->header = {subdirectory.firstTrack, 0};
    format->headerLink = format->firstDirectory = {subdirectory.firstTrack, 3};
    return ReadDisk(image, *format, &subdirectory);
}

}  // namespace varnello::disk
