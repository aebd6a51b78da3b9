#include "disk/directory.h"

#include <algorithm>
#include <bit>

#include "disk/block_maps.h"
#include "disk/chain_walk.h"
#include "disk/container_directory.h"
#include "disk/cpm_directory.h"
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
// Bytes of the image that were read.
uint64_t HeldSize(const DiskImage& image) {
    return image.bytes.size();
}
uint64_t HeldSize(const FileBlocks& image) {
    return image.held();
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
    // A block map block as far as the image holds it: the header block, which holds the
    // 1541's map, may be cut short by the image's end.
    std::span<const uint8_t> MapBlock(int track, int sector) const {
        const int offset = SectorOffset(format_.layout, track, sector);
        const std::span<const uint8_t> whole = image_.Block(offset);
        if (!whole.empty() || offset < 0)
            return whole;
        size_t held = 0;
        while (held < partial_.size() && static_cast<uint64_t>(offset) + held < HeldSize(image_)) {
            partial_[held] = image_.Byte(static_cast<uint64_t>(offset) + held);
            ++held;
        }
        return std::span<const uint8_t>(partial_).first(held);
    }
    // Whether a G64's, G71's or Zipcode pack's block decoded. A D64's error bytes are not asked
    // here: `ls`, which reads blocks straight from the file, lists the same start addresses as the
    // window.
    bool Decoded(int track, int sector) const {
        return !IsDecodedAtLoad(FormatOf(image_)) ||
               BlockErrorOf(image_, SectorOffset(format_.layout, track, sector)) ==
                   SectorError::None;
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
    mutable std::array<uint8_t, kBlockSize> partial_{};
};

template <class Image>
int CountFreeBlocks(const Disk<Image>& disk) {
    const DiskFormat& format = disk.format();
    const auto mapBlock = [&](int track, int sector) { return disk.MapBlock(track, sector); };
    int free = 0;
    for (const BlockMapPart& part : MapPartsInUse(format, mapBlock))
        free += CountFreeInPart(part, mapBlock(part.block.track, part.block.sector),
                                format.firstDirectory.track);
    return free;
}

// A 1581 sub-directory keeps maps laid out as the disk's, on its first track in the sectors the
// disk's lie in, and counts only its own tracks; its first track, which holds its header, maps
// and directory, not. A partition lies wholly on one side of track 40: in one part of the map.
template <class Image>
int CountFreeBlocks(const Disk<Image>& disk, const Subdirectory& sub) {
    for (const BlockMapPart& diskPart : disk.format().blockMaps) {
        if (sub.firstTrack < diskPart.firstTrack || sub.firstTrack > diskPart.lastTrack)
            continue;
        BlockMapPart part = diskPart;
        part.block.track = sub.firstTrack;
        part.firstByte += part.bytesPerTrack * (sub.firstTrack - diskPart.firstTrack);
        part.firstTrack = sub.firstTrack;
        part.lastTrack = sub.lastTrack;
        return CountFreeInPart(part, disk.Block(part.block.track, part.block.sector),
                               sub.firstTrack);
    }
    return 0;
}

template <class Image>
std::optional<int> LoadAddress(const Disk<Image>& disk, uint8_t type, int track, int sector) {
    if (type != 0x02 && type != 0x82 && type != 0xC2)
        return std::nullopt;
    // None when the first block does not exist, lies beyond the end of the image or did not
    // decode.
    const std::span<const uint8_t> first = disk.Block(track, sector);
    if (first.empty() || !disk.Decoded(track, sector))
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

// The files of a CP/M disk's own directory, as entries whose bytes a reader gives: no track
// and sector; the name as CP/M shows it, NAME.EXT.
void ReadAheadCpmDirectory(const DiskImage&) {}
void ReadAheadCpmDirectory(const FileBlocks& image) {
    // The 1581's CP/M directory: its first two blocks, the start of the image.
    image.ReadAhead(0, 2 * CpmGeometryOf(CpmFormat::C1581).blockBytes / kBlockSize);
}

template <class Image>
std::vector<DirectoryEntry> CpmEntries(const Image& image, CpmFormat format) {
    ReadAheadCpmDirectory(image);
    const CpmDirectory cpm =
        ReadCpmDirectory(format, [&image](int offset) { return image.Block(offset); });
    std::vector<DirectoryEntry> entries;
    for (const CpmFile& file : cpm.files) {
        ContainerEntry stored;
        stored.hostName = CpmFileName(file);
        stored.name.fill(0xA0);
        std::copy_n(stored.hostName.begin(), std::min<size_t>(stored.hostName.size(), 16),
                    stored.name.begin());
        // Closed, as every CP/M file is; a read-only file is listed as a locked one.
        stored.type = file.readOnly ? 0xC1 : 0x81;
        stored.dataLength = file.Bytes();
        stored.blocks =
            std::max(1, static_cast<int>((file.Bytes() + kBlockDataSize - 1) / kBlockDataSize));
        stored.cpm = file;
        DirectoryEntry entry;
        entry.type = stored.type;
        entry.name = stored.name;
        entry.blocks = stored.blocks;
        entry.offset = file.entryOffset + 1;  // the name, as a CBM entry's
        entry.stored = std::move(stored);
        entries.push_back(std::move(entry));
    }
    return entries;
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
    const bool native = format.layout == Layout::CmdNative;
    const int lastTrack = native                           ? format.tracks
                          : LastTrack(format.layout) == 42 ? kLastTrack
                                                           : LastTrack(format.layout);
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
                      dir.entries.back().nativeDirectory = native && (entry[2] & 7) == 6;
                  }
              });
    dir.cpmDisk = !sub && IsCpmDisk(dir, format);
    if (dir.cpmDisk)
        dir.entries = CpmEntries(image, CpmFormat::C1581);
    return dir;
}

template <class Image>
Directory Read(const Image& image) {
    const std::optional<DiskFormat> format = DiskFormatOf(FormatOf(image), SizeOf(image));
    return format ? ReadDisk(image, *format) : Directory{};
}

}  // namespace

Directory ReadDirectory(const DiskImage& image) {
    if (IsContainer(image.format))
        return ReadContainerDirectory(image);
    if (FormatInfoOf(image.format).kind == FormatKind::Partitioned)
        return ReadPartitionDirectory(image);
    Directory dir = Read(image);
    // A D64's or D71's error bytes mark blocks too, but only a GCR image or a Zipcode pack says
    // it at opening, and only there does an unreadable first directory block leave the
    // directory unread.
    if (IsDecodedAtLoad(image.format)) {
        dir.unreadableBlocks = static_cast<int>(
            std::count_if(image.errors.begin(), image.errors.end(),
                          [](SectorError error) { return error != SectorError::None; }));
        const std::optional<DiskFormat> format = DiskFormatOf(image.format, image.size);
        const TrackSector first = format->firstDirectory;
        dir.directoryUnreadable = image.BlockError(SectorOffset(format->layout, first.track,
                                                                first.sector)) != SectorError::None;
    }
    return dir;
}

Directory ReadDirectory(const FileBlocks& image) {
    const std::optional<DiskFormat> format = DiskFormatOf(image.format(), image.size());
    if (!format)
        return {};
    // The directory track in one read.
    const int track = format->firstDirectory.track;
    image.ReadAhead(SectorOffset(format->layout, track, 0), SectorsOnTrack(format->layout, track));
    for (const BlockMapPart& part : format->blockMaps) {
        if (part.block.track != track)
            image.ReadAhead(SectorOffset(format->layout, part.block.track, part.block.sector), 1);
    }
    return Read(image);
}

bool IsPartition(const DiskImage& image, const DirectoryEntry& entry) {
    return !entry.stored && image.layout() == Layout::C1581 && (entry.type & 7) == 5;
}

std::optional<Subdirectory> SubdirectoryOf(const DiskImage& image, const DirectoryEntry& entry) {
    if (entry.nativeDirectory && image.layout() == Layout::CmdNative) {
        const std::span<const uint8_t> header =
            image.Block(SectorOffset(Layout::CmdNative, entry.firstTrack, entry.firstSector));
        if (header.empty() || header[2] != 'H')
            return std::nullopt;
        return Subdirectory{.nativeHeader = TrackSector{entry.firstTrack, entry.firstSector}};
    }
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
    std::optional<DiskFormat> format = DiskFormatOf(image.format, image.size);
    if (format && format->layout == Layout::CmdNative && subdirectory.nativeHeader) {
        // Its header and directory, the partition's map and free blocks.
        const TrackSector header = *subdirectory.nativeHeader;
        const std::span<const uint8_t> block =
            image.Block(SectorOffset(format->layout, header.track, header.sector));
        if (block.empty())
            return {};
        format->header = header;
        format->headerLink = format->firstDirectory = {block[0], block[1]};
        return ReadDisk(image, *format);
    }
    if (!format || format->layout != Layout::C1581 || subdirectory.nativeHeader)
        return {};
    format->header = {subdirectory.firstTrack, 0};
    format->headerLink = format->firstDirectory = {subdirectory.firstTrack, 3};
    return ReadDisk(image, *format, &subdirectory);
}

}  // namespace varnello::disk
