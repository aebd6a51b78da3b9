// The formats read, one registry row each: the names and extensions of a format, what kind of
// file it is, how much of it is read, and for a disk where its drive keeps header, block maps
// and directory. Every question "which format?" is answered from these rows.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "disk/geometry.h"

namespace varnello::disk {

enum class ImageFormat : uint8_t {
    D64,
    D71,
    D81,
    D80,
    D82,
    G64,  // GCR bit streams of a 1541 disk
    G71,  // GCR bit streams of a 1571 disk
    T64,  // tape image
    Lynx,
    P00,      // PC64 file: one Commodore file with its name
    Prg,      // a loose program file
    Nib,      // a nibbler's raw dump of a 1541 disk's tracks
    X64,      // a D64 behind a header of its own
    Zipcode,  // a 1541 disk packed into four files, 1!NAME to 4!NAME
    Cvt,      // GEOS Convert file: one GEOS file with its directory entry and info block
    Arc,      // ARC archive, also self-dissolving (SDA, SFX): files packed, squeezed or crunched
    Arkive,
    Lbr,  // Library archive ("DWB")
    Dnp,  // a CMD native partition
    D1M,  // CMD FD disks, partitioned: double, high and extra density
    D2M,
    D4M,
};

// How a container's or loose file's reader reads it.
enum class ContainerKind { T64, Lynx, P00, Prg, Cvt, Arc, Arkive, Lbr };

enum class FormatKind : uint8_t {
    SectorDisk,    // a disk's blocks one after the other, maybe an error byte per block after them
    GcrRecording,  // the bit streams of a disk's tracks, decoded into the blocks of a sector disk
    Container,     // several Commodore files in one host file
    LooseFile,     // one Commodore file
    PackedDisk,    // a disk's blocks packed into several files, unpacked into a sector disk
    Partitioned,   // a disk of partitions, each opened as a disk of its own (CMD FD)
};

struct TrackSector {
    int track;
    int sector;
};

// One block of a block map, or the part of one that covers some tracks: `bytesPerTrack` bytes a
// track from `firstByte`, a count of the track's free blocks first when `counted`, then a bit a
// sector, 1 for free, sector 0 in bit 0 of the first byte.
struct BlockMapPart {
    TrackSector block;
    int firstTrack;
    int lastTrack;
    int firstByte;
    int bytesPerTrack;
    bool counted;  // without counts (a 1571's second side) every set bit counts as free
    // A native partition's map keeps sector 0 in bit 7 of the track's first byte.
    bool highBitFirst = false;
};

// A CBM DOS disk as one size of image holds it: its tracks, where its header, block maps and
// directory are, and its sizes with and without an error byte per block.
struct DiskFormat {
    Layout layout;
    int tracks;                  // tracks of the disk the image holds
    TrackSector header;          // the header block
    TrackSector headerLink;      // where the header block links on a sound disk
    TrackSector firstDirectory;  // the first directory block; its track holds no free blocks
    int nameAt;                  // disk name: 16 bytes of the header block
    int idAt;                    // disk ID: 2 bytes
    int dosTypeAt;               // DOS type: 2 bytes
    uint64_t size;               // the image's size; with an error byte per block also sound
    uint64_t sizeWithErrors;
    std::span<const BlockMapPart> blockMaps;
    // Maps of the tracks past 35 that some DOS versions keep in the header block; the first
    // one that a disk holds consistently is used (see MapPartsInUse).
    std::span<const BlockMapPart> extensionMaps;
};

// A registry row.
struct FormatInfo {
    ImageFormat format;
    const char* name;  // as messages name it: "D64", "Lynx", "P00", "PRG"
    FormatKind kind;
    // Lower-case extensions without the dot; '#' stands for any digit.
    std::span<const std::string_view> extensions;
    const char* dialogPattern;  // the open dialog's filter patterns, ";" between them
    const char* mimeType;       // of the desktop's MIME package
    uint64_t readCap;           // the most bytes of a file that are read
    // The least a file must hold to be examined; a sector disk's is its header block's link.
    uint64_t minimumSize;
    // Sizes that open without the size question (the disk formats), and the size named by it.
    std::span<const uint64_t> soundSizes;
    uint64_t expectedSize;
    // The disks this format's images hold: the shape whose size matches the file is read, any
    // other size as the first. Empty for containers and loose files.
    std::span<const DiskFormat> disks;
    std::optional<ContainerKind> container;  // containers and loose files: their reader
    // A sector disk behind a header of its own (X64): the bytes before the first block, and
    // the signature the file starts with.
    uint64_t firstBlockAt = 0;
    std::string_view signature = {};
    // Lower-case prefixes of the file name that name the format whatever its extension ('#' a
    // digit), for formats whose names carry no extension of their own.
    std::span<const std::string_view> namePrefixes = {};
};

// Every row, in the order of ImageFormat.
std::span<const FormatInfo> Formats();
const FormatInfo& FormatInfoOf(ImageFormat format);

// The format a file name's prefix (Zipcode's "1!") or else its extension stands for, case
// ignored; nothing for any other name.
std::optional<ImageFormat> ImageFormatOf(std::string_view path);

// Upper-case name of the format, as messages name it: "D64", "Lynx", "P00", "PRG".
const char* FormatName(ImageFormat format);

// Formats known by their extension that are not read.
enum class FormatNotRead : uint8_t {
    P64,  // a flux recording of a disk
};

// The format not read that a file name's extension stands for, case ignored.
std::optional<FormatNotRead> FormatNotReadOf(std::string_view path);

inline bool IsGcr(ImageFormat format) {
    return FormatInfoOf(format).kind == FormatKind::GcrRecording;
}
inline bool IsContainer(ImageFormat format) {
    const FormatKind kind = FormatInfoOf(format).kind;
    return kind == FormatKind::Container || kind == FormatKind::LooseFile;
}
// Disks whose blocks are decoded when the image is loaded, each block that did not decode a
// read error: GCR recordings and packed disks.
inline bool IsDecodedAtLoad(ImageFormat format) {
    const FormatKind kind = FormatInfoOf(format).kind;
    return kind == FormatKind::GcrRecording || kind == FormatKind::PackedDisk;
}
// Sector images stored block after block: read block by block straight from the file.
inline bool IsSectorImage(ImageFormat format) {
    return FormatInfoOf(format).kind == FormatKind::SectorDisk;
}

// The bytes of a file of `size` bytes from its first block on: all but an X64's header.
inline uint64_t BlockBytes(ImageFormat format, uint64_t size) {
    const uint64_t header = FormatInfoOf(format).firstBlockAt;
    return size > header ? size - header : 0;
}

// The disk an image of `size` bytes holds (G64, G71 and NIB as the D64 and D71 they decode to,
// an X64 by its size without its header); nothing for containers.
std::optional<DiskFormat> DiskFormatOf(ImageFormat format, uint64_t size);
// The disk of the size the format's name calls for.
std::optional<DiskFormat> DiskFormatOf(ImageFormat format);

// The least a file of the format must hold: a disk image its header block's link, a G64 its
// signature and track count, a container its header.
uint64_t MinimumSize(ImageFormat format);

// The most bytes of a file that are read: what the format can address, or for G64, G71 and the
// containers what any sound file of the format holds.
inline uint64_t MaxReadSize(ImageFormat format) {
    return FormatInfoOf(format).readCap;
}

}  // namespace varnello::disk
