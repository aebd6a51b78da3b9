// How fuzz_image turns its input into an image file, shared with the seed maker.
//
// Input: six option bytes, then the file. For a D64 or D71 (kind bit 2 clear): the 19 blocks of
// track 18 (header and directory), then data blocks in the order the drive allocates them: the
// tracks nearest the directory first; the rest of the image is zero. With kind bit 2 set, kind
// bits 3-7 pick one of kOtherFormats: a D81, D80 or D82 is laid out the same way from its own
// directory track; a G64, G71 or container file is the input itself, behind the start of a
// sound file of its format when kind bits 0-1 are 1, so that the fuzzer starts past the
// signature.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "disk/geometry.h"
#include "disk/image_format.h"

namespace varnello::fuzz {

struct ImageOptions {
    uint8_t kind = 0;          // bits 0-1: D64, D71, D64 with error bytes, or a short file;
                               // bits 4-7: blocks of track 18 left in a short file; bit 2 set:
                               // the format is kOtherFormats[(kind >> 3) % 9] instead, and
                               // bits 0-1 mean what OtherKind says
    uint8_t headerClicks = 0;  // bits 0-2 and 4-6: columns clicked; bits 3 and 7: click them
    uint16_t startAddress = 0;
    uint8_t flags = 0;         // bit 0: Epyx BASIC; bit 1: the address typed in hexadecimal;
                               // bit 2: the address entered for every row
    uint8_t rowAfterSort = 0;  // the row selected again once the list is sorted
};

constexpr size_t kOptionBytes = 6;
constexpr int kDirectoryTrackBlocks = 19;

constexpr disk::ImageFormat kOtherFormats[] = {
    disk::ImageFormat::D81,  disk::ImageFormat::D80, disk::ImageFormat::D82,
    disk::ImageFormat::G64,  disk::ImageFormat::G71, disk::ImageFormat::T64,
    disk::ImageFormat::Lynx, disk::ImageFormat::P00, disk::ImageFormat::Prg,
};
constexpr size_t kOtherFormatCount = std::size(kOtherFormats);

// kind bits 0-1 of the other formats. Sector images (D81, D80, D82):
enum SectorImageSize : uint8_t {
    kExactSize = 0,
    kWithErrorBytes = 1,
    kEndsWithInput = 2,  // the file ends where the input's blocks end
    kOneByteShort = 3,   // a doubtful size, read all the same
};
// G64, G71 and containers: kind bits 0-1 equal to 1 put kSignedPrefix in front of the input.
constexpr uint8_t kSignedPrefix = 1;

// The kind byte that picks kOtherFormats[index].
constexpr uint8_t OtherKind(size_t index, uint8_t low) {
    return static_cast<uint8_t>(4 | index << 3 | low);
}

// A file name with the extension of `format`.
inline const char* FileNameOf(disk::ImageFormat format) {
    constexpr const char* kNames[] = {"fuzz.d64", "fuzz.d71", "fuzz.d81", "fuzz.d80", "fuzz.d82",
                                      "fuzz.g64", "fuzz.g71", "fuzz.t64", "fuzz.lnx", "fuzz.p00",
                                      "fuzz.prg", "fuzz.nib", "fuzz.x64", "1!fuzz",   "fuzz.cvt",
                                      "fuzz.arc", "fuzz.ark", "fuzz.lbr"};
    static_assert(std::size(kNames) == static_cast<size_t>(disk::ImageFormat::Lbr) + 1);
    return kNames[static_cast<size_t>(format)];
}

// The first bytes of a sound file of the format: the signature and what must follow it for the
// directory to be looked at. Empty for sector images and PRG files.
inline std::string_view SignedPrefix(disk::ImageFormat format) {
    using namespace std::string_view_literals;
    switch (format) {
        case disk::ImageFormat::G64:
            return "GCR-1541\0\x54\xF8\x1E"sv;  // version 0, 84 half tracks of at most 7928
        case disk::ImageFormat::G71:
            return "GCR-1571\0\xA8\xF8\x1E"sv;
        case disk::ImageFormat::Nib:
            return "MNIB-1541-RAW\x03\0\0\x02"sv;  // version 3, the table from track 1
        case disk::ImageFormat::T64:
            return "C64 tape image file\0\0\0\0\0\0\0\0\0\0\0\0\0"sv;  // the 32-byte signature
        case disk::ImageFormat::Lynx:
            // 10 PRINT"LYNX" at $0801, the program's end, and the directory's first field.
            return "\x01\x08\x0B\x08\x0A\x00\x99\x22LY\x22\x00\x00\x00\r 1  LYNX\r"sv;
        case disk::ImageFormat::P00:
            return "C64File\0"sv;
        default:
            return {};
    }
}

// Image offsets of the data blocks of a disk with `tracks` tracks (35 or 70), nearest the
// directory track first.
inline std::vector<int> DataBlockOrder(int tracks) {
    std::vector<int> offsets;
    auto addTrack = [&](int track) {
        for (int sector = 0; disk::SectorOffset(track, sector) >= 0; ++sector) {
            offsets.push_back(disk::SectorOffset(track, sector));
        }
    };
    for (int distance = 1; distance < 18; ++distance) {
        addTrack(disk::kDirectoryTrack - distance);
        if (disk::kDirectoryTrack + distance <= 35)
            addTrack(disk::kDirectoryTrack + distance);
    }
    for (int track = 36; track <= tracks; ++track) {
        addTrack(track);
    }
    return offsets;
}

// The same for any layout: the blocks of `directoryTrack`, then those of the other tracks,
// nearest it first (the lower of two at the same distance first: the 8050's block maps on
// track 38 come straight after its directory track 39).
inline std::vector<int> BlockOrder(disk::Layout layout, int directoryTrack) {
    std::vector<int> offsets;
    auto addTrack = [&](int track) {
        for (int sector = 0; disk::SectorOffset(layout, track, sector) >= 0; ++sector) {
            offsets.push_back(disk::SectorOffset(layout, track, sector));
        }
    };
    addTrack(directoryTrack);
    const int last = disk::LastTrack(layout);
    for (int distance = 1; distance < last; ++distance) {
        if (directoryTrack - distance >= 1)
            addTrack(directoryTrack - distance);
        if (directoryTrack + distance <= last)
            addTrack(directoryTrack + distance);
    }
    return offsets;
}

}  // namespace varnello::fuzz
