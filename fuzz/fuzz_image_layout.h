// How fuzz_image turns its input into a disk image, shared with the seed maker.
//
// Input: six option bytes, then the 19 blocks of track 18 (header and directory), then data
// blocks in the order the drive allocates them: the tracks nearest the directory first. The
// rest of the image is zero.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "disk/geometry.h"

namespace varnello::fuzz {

struct ImageOptions {
    uint8_t kind = 0;          // bits 0-1: D64, D71, D64 with error bytes, or a short file;
                               // bits 4-7: blocks of track 18 left in a short file
    uint8_t headerClicks = 0;  // bits 0-2 and 4-6: columns clicked; bits 3 and 7: click them
    uint16_t startAddress = 0;
    uint8_t flags = 0;         // bit 0: Epyx BASIC; bit 1: the address typed in hexadecimal;
                               // bit 2: the address entered for every row
    uint8_t rowAfterSort = 0;  // the row selected again once the list is sorted
};

constexpr size_t kOptionBytes = 6;
constexpr int kDirectoryTrackBlocks = 19;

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

}  // namespace varnello::fuzz
