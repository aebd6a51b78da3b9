#include "disk/image_format.h"

#include <array>

#include "platform/path.h"
#include "platform/text.h"

namespace varnello::disk {

namespace {

constexpr uint64_t WithErrorBytes(uint64_t size) {
    return size + size / kBlockSize;
}

// ---- Block maps -------------------------------------------------------------------------------

// 1541: 18/0, four bytes a track from byte 4.
constexpr BlockMapPart k1541Map[] = {{{18, 0}, 1, 35, 4, 4, true}};
// 1571: the first side as a 1541's; the second side's bits on 53/0, three bytes a track (its
// counts on 18/0 from byte 0xDD are not read: the bits are counted).
constexpr BlockMapPart k1571Map[] = {{{18, 0}, 1, 35, 4, 4, true}, {{53, 0}, 36, 70, 0, 3, false}};
// Tracks 36-40 of a 40-track disk, kept in the header block like the first 35: SpeedDOS from
// byte 0xC0, DolphinDOS from byte 0xAC.
constexpr BlockMapPart k1541ExtensionMaps[] = {{{18, 0}, 36, 40, 0xC0, 4, true},
                                               {{18, 0}, 36, 40, 0xAC, 4, true}};
// 1581: 40/1 and 40/2, six bytes a track from byte 16.
constexpr BlockMapPart k1581Map[] = {{{40, 1}, 1, 40, 16, 6, true}, {{40, 2}, 41, 80, 16, 6, true}};
// 8050 and 8250: 50 tracks a block on 38/0, 38/3, 38/6 and 38/9, five bytes a track from byte 6.
constexpr BlockMapPart k8050Map[] = {{{38, 0}, 1, 50, 6, 5, true}, {{38, 3}, 51, 77, 6, 5, true}};
constexpr BlockMapPart k8250Map[] = {{{38, 0}, 1, 50, 6, 5, true},
                                     {{38, 3}, 51, 100, 6, 5, true},
                                     {{38, 6}, 101, 150, 6, 5, true},
                                     {{38, 9}, 151, 154, 6, 5, true}};

// CMD native partition: a bitmap of 32 bytes a track, no counts, from byte 32 of 1/2 (after
// the map's own header) on through the blocks after it, eight tracks a block. A part a track, so
// that a partition of any number of tracks takes the parts of its own.
constexpr std::array<BlockMapPart, kNativeMostTracks> kNativeMap = [] {
    std::array<BlockMapPart, kNativeMostTracks> parts{};
    for (int track = 1; track <= kNativeMostTracks; ++track) {
        parts[static_cast<size_t>(track - 1)] = {.block = {1, 2 + track / 8},
                                                 .firstTrack = track,
                                                 .lastTrack = track,
                                                 .firstByte = 32 * (track % 8),
                                                 .bytesPerTrack = 32,
                                                 .counted = false,
                                                 .highBitFirst = true};
    }
    return parts;
}();

// ---- Disks ------------------------------------------------------------------------------------

constexpr uint64_t kD64With40Tracks = uint64_t{768} * kBlockSize;
constexpr uint64_t kD64With42Tracks = uint64_t{802} * kBlockSize;

// 1541 and 1571: header on 18/0, directory from 18/1. A 35-track image addresses tracks 36-70
// as a 1571 does (beyond its end), so that a D64 of odd size reads as it always has.
constexpr DiskFormat k1541 = {.layout = Layout::C1571,
                              .tracks = 35,
                              .header = {18, 0},
                              .headerLink = {18, 1},
                              .firstDirectory = {18, 1},
                              .nameAt = 0x90,
                              .idAt = 0xA2,
                              .dosTypeAt = 0xA5,
                              .size = kD64Size,
                              .sizeWithErrors = WithErrorBytes(kD64Size),
                              .blockMaps = k1541Map,
                              .extensionMaps = {}};
// 40 and 42 tracks: the 1541's outer zone of 17 sectors goes on past track 35.
constexpr DiskFormat k1541With40Tracks = [] {
    DiskFormat disk = k1541;
    disk.layout = Layout::C1541Extended;
    disk.tracks = 40;
    disk.size = kD64With40Tracks;
    disk.sizeWithErrors = WithErrorBytes(kD64With40Tracks);
    disk.extensionMaps = k1541ExtensionMaps;
    return disk;
}();
constexpr DiskFormat k1541With42Tracks = [] {
    DiskFormat disk = k1541With40Tracks;
    disk.tracks = 42;
    disk.size = kD64With42Tracks;
    disk.sizeWithErrors = WithErrorBytes(kD64With42Tracks);
    return disk;
}();
constexpr DiskFormat k1571 = [] {
    DiskFormat disk = k1541;
    disk.tracks = 70;
    disk.size = kD71Size;
    disk.sizeWithErrors = WithErrorBytes(kD71Size);
    disk.blockMaps = k1571Map;
    return disk;
}();
// 1581: header on 40/0, the block maps on 40/1 and 40/2, directory from 40/3.
constexpr DiskFormat k1581 = {.layout = Layout::C1581,
                              .tracks = 80,
                              .header = {40, 0},
                              .headerLink = {40, 3},
                              .firstDirectory = {40, 3},
                              .nameAt = 0x04,
                              .idAt = 0x16,
                              .dosTypeAt = 0x19,
                              .size = kD81Size,
                              .sizeWithErrors = WithErrorBytes(kD81Size),
                              .blockMaps = k1581Map,
                              .extensionMaps = {}};
// 8050 and 8250: header on 39/0 linking to the first block map on 38/0, directory from 39/1.
constexpr DiskFormat k8050 = {.layout = Layout::C8050,
                              .tracks = 77,
                              .header = {39, 0},
                              .headerLink = {38, 0},
                              .firstDirectory = {39, 1},
                              .nameAt = 0x06,
                              .idAt = 0x18,
                              .dosTypeAt = 0x1B,
                              .size = kD80Size,
                              .sizeWithErrors = WithErrorBytes(kD80Size),
                              .blockMaps = k8050Map,
                              .extensionMaps = {}};
constexpr DiskFormat k8250 = [] {
    DiskFormat disk = k8050;
    disk.layout = Layout::C8250;
    disk.tracks = 154;
    disk.size = kD82Size;
    disk.sizeWithErrors = WithErrorBytes(kD82Size);
    disk.blockMaps = k8250Map;
    return disk;
}();
// CMD native partition: header on 1/1 linking to the directory's first block on 1/34; as many
// tracks of 256 sectors as the partition's size holds.
constexpr DiskFormat kNative = {
    .layout = Layout::CmdNative,
    .tracks = kNativeMostTracks,
    .header = {1, 1},
    .headerLink = {1, 34},
    .firstDirectory = {1, 34},
    .nameAt = 0x04,
    .idAt = 0x16,
    .dosTypeAt = 0x19,
    .size = uint64_t{kNativeMostTracks} * kNativeTrackSize,
    .sizeWithErrors = WithErrorBytes(uint64_t{kNativeMostTracks} * kNativeTrackSize),
    .blockMaps = kNativeMap,
    .extensionMaps = {}};
// One shape a track count, the largest first: a partition of another size is read as far as
// its blocks go.
constexpr std::array<DiskFormat, kNativeMostTracks> kNativeDisks = [] {
    std::array<DiskFormat, kNativeMostTracks> disks{};
    for (int i = 0; i < kNativeMostTracks; ++i) {
        DiskFormat& disk = disks[static_cast<size_t>(i)];
        disk = kNative;
        disk.tracks = kNativeMostTracks - i;
        disk.size = uint64_t{static_cast<unsigned>(disk.tracks)} * kNativeTrackSize;
        disk.sizeWithErrors = WithErrorBytes(disk.size);
        disk.blockMaps = std::span(kNativeMap).first(static_cast<size_t>(disk.tracks));
    }
    return disks;
}();
constexpr std::array<uint64_t, kNativeMostTracks> kNativeSoundSizes = [] {
    std::array<uint64_t, kNativeMostTracks> sizes{};
    for (size_t i = 0; i < sizes.size(); ++i)
        sizes[i] = kNativeDisks[i].size;
    return sizes;
}();

// CMD FD disks: 81 tracks of 40, 80 or 160 sectors; the last holds the partition table.
constexpr uint64_t kD1MSize = uint64_t{81} * 40 * kBlockSize;
constexpr uint64_t kD2MSize = uint64_t{81} * 80 * kBlockSize;
constexpr uint64_t kD4MSize = uint64_t{81} * 160 * kBlockSize;
constexpr uint64_t kD1MSoundSizes[] = {kD1MSize};
constexpr uint64_t kD2MSoundSizes[] = {kD2MSize};
constexpr uint64_t kD4MSoundSizes[] = {kD4MSize};

// A G64 decodes to as many of a 1541's 42 tracks as it records.
constexpr DiskFormat kGcr1541 = k1541With42Tracks;

// A D64 or D71 name takes any of the 1541's and 1571's sizes; another size reads as 35 tracks.
constexpr DiskFormat k1541Disks[] = {k1541, k1571, k1541With40Tracks, k1541With42Tracks};
constexpr DiskFormat k1581Disks[] = {k1581};
constexpr DiskFormat k8050Disks[] = {k8050};
constexpr DiskFormat k8250Disks[] = {k8250};
constexpr DiskFormat kG64Disks[] = {kGcr1541};
constexpr DiskFormat kG71Disks[] = {k1571};
constexpr DiskFormat kZipcodeDisks[] = {k1541};

// ---- Extensions and sizes ---------------------------------------------------------------------

constexpr std::string_view kD64Names[] = {"d64"};
constexpr std::string_view kD71Names[] = {"d71"};
constexpr std::string_view kD81Names[] = {"d81"};
constexpr std::string_view kD80Names[] = {"d80"};
constexpr std::string_view kD82Names[] = {"d82"};
constexpr std::string_view kG64Names[] = {"g64"};
constexpr std::string_view kG71Names[] = {"g71"};
constexpr std::string_view kT64Names[] = {"t64"};
constexpr std::string_view kLynxNames[] = {"lnx"};
// PC64: P for programs, S sequential, U user, R relative, D deleted; the number tells apart
// files whose names clash on the host. Disk images' names (.d64 ...) come first in the table.
constexpr std::string_view kP00Names[] = {"p##", "s##", "u##", "r##", "d##"};
constexpr std::string_view kPrgNames[] = {"prg"};
constexpr std::string_view kNibNames[] = {"nib"};
constexpr std::string_view kX64Names[] = {"x64"};
constexpr std::string_view kCvtNames[] = {"cvt"};
// Zipcode parts are named by a prefix alone: 1!NAME to 4!NAME, with whatever extension NAME
// has (the packer keeps the disk image's: 1!game.d64).
constexpr std::string_view kZipcodePrefixes[] = {"1!", "2!", "3!", "4!"};
constexpr std::string_view kArcNames[] = {"arc", "sda", "sfx"};
constexpr std::string_view kArkiveNames[] = {"ark"};
constexpr std::string_view kLbrNames[] = {"lbr"};
constexpr std::string_view kDnpNames[] = {"dnp"};
constexpr std::string_view kD1MNames[] = {"d1m"};
constexpr std::string_view kD2MNames[] = {"d2m"};
constexpr std::string_view kD4MNames[] = {"d4m"};
// Extensions of formats that are not read but that a pattern above would take: a P64 is a
// flux recording of a disk, not a PC64 file.
constexpr std::string_view kP64Names[] = {"p64"};

// D64 and D71 open quietly at the size of either disk; the other disks also with error bytes.
constexpr uint64_t k1541SoundSizes[] = {kD64Size, kD71Size};
constexpr uint64_t kD81SoundSizes[] = {kD81Size, WithErrorBytes(kD81Size)};
constexpr uint64_t kD80SoundSizes[] = {kD80Size, WithErrorBytes(kD80Size)};
constexpr uint64_t kD82SoundSizes[] = {kD82Size, WithErrorBytes(kD82Size)};

// An X64 holds a D64 (or D71) behind its 64-byte header: every size of those disks, with and
// without error bytes, opens quietly.
constexpr uint64_t kX64HeaderSize = 64;
constexpr std::string_view kX64Signature = "\x43\x15\x41\x64";
constexpr auto kX64SoundSizes = [] {
    std::array<uint64_t, 2 * std::size(k1541Disks)> sizes{};
    for (size_t i = 0; i < std::size(k1541Disks); ++i) {
        sizes[2 * i] = k1541Disks[i].size + kX64HeaderSize;
        sizes[2 * i + 1] = k1541Disks[i].sizeWithErrors + kX64HeaderSize;
    }
    return sizes;
}();

// A D64 or D71 is read as far as a 1571 addresses, its error bytes with it.
constexpr uint64_t k1541ReadCap = WithErrorBytes(kD71Size);
// 84 half tracks a side, each at most 64 KB by its length field, and the tables.
constexpr uint64_t kG64ReadCap = 84 * (65536 + 8) + 12;
// A nibbler's dump: a 256-byte header, then 8192 bytes for each half track of its table, which
// has room for 120.
constexpr uint64_t kNibHeaderSize = 256;
constexpr uint64_t kNibReadCap = kNibHeaderSize + uint64_t{120} * 8192;
constexpr uint64_t kArchiveReadCap = 16 << 20;  // far beyond any tape or archive of a 64 KB machine
constexpr uint64_t kFileReadCap = 1 << 20;      // more than a file of the largest disk, an 8250's
// A Zipcode part holds at most ten tracks of 21 whole blocks, each 258 bytes with its record.
constexpr uint64_t kZipcodePartReadCap = 64 << 10;

using enum ImageFormat;
using enum FormatKind;

// clang-format off
constexpr FormatInfo kFormats[] = {
  // format name    kind          extensions  dialog    MIME type                 read cap
  //   minimum size                soundSizes       expected size  disks  reader
  {D64,  "D64",  SectorDisk,   kD64Names,  "*.d64", "application/x-d64",         k1541ReadCap,
     0,                          k1541SoundSizes, kD64Size,       k1541Disks, {}},
  {D71,  "D71",  SectorDisk,   kD71Names,  "*.d71", "application/x-d71",         k1541ReadCap,
     0,                          k1541SoundSizes, kD71Size,       k1541Disks, {}},
  {D81,  "D81",  SectorDisk,   kD81Names,  "*.d81", "application/x-d81",         kD81SoundSizes[1],
     0,                          kD81SoundSizes,  kD81Size,       k1581Disks, {}},
  {D80,  "D80",  SectorDisk,   kD80Names,  "*.d80", "application/x-d80",         kD80SoundSizes[1],
     0,                          kD80SoundSizes,  kD80Size,       k8050Disks, {}},
  {D82,  "D82",  SectorDisk,   kD82Names,  "*.d82", "application/x-d82",         kD82SoundSizes[1],
     0,                          kD82SoundSizes,  kD82Size,       k8250Disks, {}},
  {G64,  "G64",  GcrRecording, kG64Names,  "*.g64", "application/x-g64",         kG64ReadCap,
     12,                         {},              0,              kG64Disks, {}},
  {G71,  "G71",  GcrRecording, kG71Names,  "*.g71", "application/x-g71",         2 * kG64ReadCap,
     12,                         {},              0,              kG71Disks, {}},
  {T64,  "T64",  Container,    kT64Names,  "*.t64", "application/x-t64",         kArchiveReadCap,
     64,                         {},              0,              {}, ContainerKind::T64},
  {Lynx, "Lynx", Container,    kLynxNames, "*.lnx", "application/x-lynx",        kArchiveReadCap,
     2,                          {},              0,              {}, ContainerKind::Lynx},
  {P00,  "P00",  LooseFile,    kP00Names,  "*.[pPsSuUrRdD][0-9][0-9]", "application/x-pc64",
     kFileReadCap, 26,           {},              0,              {}, ContainerKind::P00},
  {Prg,  "PRG",  LooseFile,    kPrgNames,  "*.prg", "application/x-c64-program", kFileReadCap,
     0,                          {},              0,              {}, ContainerKind::Prg},
  {Nib,  "NIB",  GcrRecording, kNibNames,  "*.nib", "application/x-nib",         kNibReadCap,
     kNibHeaderSize,             {},              0,              kG64Disks, {}},
  {X64,  "X64",  SectorDisk,   kX64Names,  "*.x64", "application/x-x64",
     k1541ReadCap + kX64HeaderSize,
     0,                          kX64SoundSizes,  kX64SoundSizes[0], k1541Disks, {},
     kX64HeaderSize, kX64Signature},
  {Zipcode, "Zipcode", PackedDisk, {}, "1!*;2!*;3!*;4!*", "application/x-zipcode",
     kZipcodePartReadCap, 2,     {},              0,              kZipcodeDisks, {}, 0, {},
     kZipcodePrefixes},
  // The directory entry's block and the info block: 2 x 254 bytes.
  {Cvt,  "CVT",  LooseFile,    kCvtNames,  "*.cvt", "application/x-geos-cvt",    kFileReadCap,
     508,                        {},              0,              {}, ContainerKind::Cvt},
  {Arc,  "ARC",  Container,    kArcNames,  "*.arc;*.sda;*.sfx", "application/x-c64-arc", kArchiveReadCap,
     11,                         {},              0,              {}, ContainerKind::Arc},
  {Arkive, "Arkive", Container, kArkiveNames, "*.ark", "application/x-c64-arkive", kArchiveReadCap,
     1,                          {},              0,              {}, ContainerKind::Arkive},
  {Lbr,  "LBR",  Container,    kLbrNames,  "*.lbr", "application/x-c64-library", kArchiveReadCap,
     4,                          {},              0,              {}, ContainerKind::Lbr},
  {Dnp,  "DNP",  SectorDisk,   kDnpNames,  "*.dnp", "application/x-dnp",         kNative.size,
     0,                          kNativeSoundSizes, kNative.size, kNativeDisks, {}},
  {D1M,  "D1M",  Partitioned,  kD1MNames,  "*.d1m", "application/x-d1m",         kD1MSize,
     0,                          kD1MSoundSizes,  kD1MSize,       {}, {}},
  {D2M,  "D2M",  Partitioned,  kD2MNames,  "*.d2m", "application/x-d2m",         kD2MSize,
     0,                          kD2MSoundSizes,  kD2MSize,       {}, {}},
  {D4M,  "D4M",  Partitioned,  kD4MNames,  "*.d4m", "application/x-d4m",         kD4MSize,
     0,                          kD4MSoundSizes,  kD4MSize,       {}, {}},
};
// clang-format on

static_assert(std::size(kFormats) == static_cast<size_t>(D4M) + 1);

// Whether a lower-case extension fits a pattern of the table: '#' any digit.
bool Matches(std::string_view extension, std::string_view pattern) {
    if (extension.size() != pattern.size())
        return false;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = extension[i];
        if (pattern[i] == '#' ? c < '0' || c > '9' : c != pattern[i])
            return false;
    }
    return true;
}

bool MatchesAny(std::string_view extension, std::span<const std::string_view> patterns) {
    for (const std::string_view pattern : patterns) {
        if (Matches(extension, pattern))
            return true;
    }
    return false;
}

}  // namespace

std::span<const FormatInfo> Formats() {
    return kFormats;
}

const FormatInfo& FormatInfoOf(ImageFormat format) {
    return kFormats[static_cast<size_t>(format)];
}

std::optional<ImageFormat> ImageFormatOf(std::string_view path) {
    // A prefix names its format before the extension: "1!game.d64" is a Zipcode part.
    const std::string_view name = platform::PathFindFileName(path);
    for (const FormatInfo& row : kFormats) {
        for (const std::string_view prefix : row.namePrefixes) {
            if (name.size() > prefix.size() &&
                Matches(platform::ToLowerAscii(name.substr(0, prefix.size())), prefix))
                return row.format;
        }
    }
    std::string_view dotted = platform::PathFindExtension(path);
    if (dotted.size() < 2)
        return std::nullopt;
    const std::string extension = platform::ToLowerAscii(dotted.substr(1));
    if (MatchesAny(extension, kP64Names))
        return std::nullopt;
    for (const FormatInfo& row : kFormats) {
        if (MatchesAny(extension, row.extensions))
            return row.format;
    }
    return std::nullopt;
}

std::optional<FormatNotRead> FormatNotReadOf(std::string_view path) {
    const std::string_view dotted = platform::PathFindExtension(path);
    if (dotted.size() < 2)
        return std::nullopt;
    if (MatchesAny(platform::ToLowerAscii(dotted.substr(1)), kP64Names))
        return FormatNotRead::P64;
    return std::nullopt;
}

const char* FormatName(ImageFormat format) {
    return FormatInfoOf(format).name;
}

std::optional<DiskFormat> DiskFormatOf(ImageFormat format, uint64_t size) {
    const std::span<const DiskFormat> disks = FormatInfoOf(format).disks;
    if (disks.empty())
        return std::nullopt;
    const uint64_t blocks = BlockBytes(format, size);
    for (const DiskFormat& disk : disks) {
        if (blocks == disk.size || blocks == disk.sizeWithErrors)
            return disk;
    }
    return disks.front();
}

uint64_t MinimumSize(ImageFormat format) {
    const FormatInfo& row = FormatInfoOf(format);
    if (row.kind != SectorDisk)
        return row.minimumSize;
    const DiskFormat& disk = row.disks.front();
    return row.firstBlockAt +
           static_cast<uint64_t>(SectorOffset(disk.layout, disk.header.track, disk.header.sector)) +
           2;
}

std::optional<DiskFormat> DiskFormatOf(ImageFormat format) {
    return DiskFormatOf(format, FormatInfoOf(format).expectedSize);
}

}  // namespace varnello::disk
