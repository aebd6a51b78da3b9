// The disk header and the directory, as values: read from a disk's directory track, or from a
// container's own directory.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "disk/cmd_partitions.h"
#include "disk/containers.h"
#include "disk/disk_image.h"

namespace varnello::disk {

// The directory tables hold this many rows.
constexpr int kMaxDirectoryRows = 200;

// One used slot of a directory block, or one file of a container.
struct DirectoryEntry {
    uint8_t type = 0;  // file type byte: kind in bits 0-2, locked 0x40, closed 0x80
    int firstTrack = 0;
    int firstSector = 0;
    // Read from the first block of a PRG entry (type 0x02, 0x82 or 0xC2) whose first block
    // lies inside the image.
    std::optional<int> loadAddress;
    std::array<uint8_t, 16> name{};  // raw PETSCII, padded with 0xA0
    int blocks = 0;
    uint8_t geosType = 0;
    int offset = 0;  // image offset of the entry's name; a container's: of the file's bytes
    std::optional<ContainerEntry> stored;  // files of containers, which have no track and sector
    std::optional<FdPartition> partition;  // the partitions of a CMD FD disk: opened as disks
    bool nativeDirectory = false;          // a native partition's sub-directory (type 6): opened
};

struct Directory {
    std::vector<uint8_t> diskName;  // raw header name bytes, up to the first 0 (at most 16)
    std::string diskId;             // the ID and DOS type bytes stand for themselves
    std::string dosType;
    int blocksFree = 0;
    bool geosDisk = false;                // header marks a GEOS formatted disk
    std::vector<DirectoryEntry> entries;  // directory order
    bool ok = true;            // false when an entry named a first track beyond the disk's last
    bool cpmDisk = false;      // a 1581 disk formatted for CP/M: `entries` are its CP/M directory's
    int unreadableBlocks = 0;  // G64 and G71: blocks that could not be decoded
    bool directoryUnreadable = false;  // G64 and G71: the first directory block did not decode
    DirectoryFaults faults;            // Lynx: what the archive's directory got wrong
};

// Reads the header and walks the directory blocks of the directory track, or reads a
// container's directory. Never reads outside the image: header bytes beyond its end read as 0,
// a directory block beyond its end ends the walk.
Directory ReadDirectory(const DiskImage& image);
// The same from a disk image read block by block: reads only the directory track, the block
// maps and the first block of each program.
class FileBlocks;
Directory ReadDirectory(const FileBlocks& image);

// A 1581 partition that holds a sub-directory: whole tracks from firstTrack to lastTrack, with
// the header block on firstTrack sector 0, the block maps on sectors 1 and 2 and the directory
// from sector 3. A native partition's sub-directory is its header block alone, which links to
// its directory's first block; its blocks are counted in the partition's map.
struct Subdirectory {
    int firstTrack = 0;
    int lastTrack = 0;
    std::optional<TrackSector> nativeHeader = std::nullopt;
};

// Whether the entry is a partition (file type 5) of a 1581 disk: a range of blocks, no chain.
bool IsPartition(const DiskImage& image, const DirectoryEntry& entry);

// The sub-directory a partition entry holds: one that starts at sector 0 of a track, covers
// whole tracks, at least three, leaves out track 40 and has a header block marked 'D'. On a
// native partition, a DIR entry whose header block lies in the image and is marked 'H'. Nothing
// for any other entry.
std::optional<Subdirectory> SubdirectoryOf(const DiskImage& image, const DirectoryEntry& entry);

// The sub-directory's header and directory, read as the disk's own. Its free blocks are those of
// its tracks but the first, which holds its header, maps and directory.
Directory ReadDirectory(const DiskImage& image, const Subdirectory& subdirectory);

}  // namespace varnello::disk
