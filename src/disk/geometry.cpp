#include "disk/geometry.h"

#include <array>

namespace varnello::disk {

namespace {

// Sectors of tracks 1 to 35 in their four speed zones; the second side of a 1571 disk
// (tracks 36 to 70) repeats them.
// clang-format off
constexpr int kSectorsPerTrack[kTracksPerSide] = {
    21, 21, 21, 21, 21, 21, 21, 21, 21, 21, 21, 21, 21, 21, 21, 21, 21,  //  1-17
    19, 19, 19, 19, 19, 19, 19,                                          // 18-24
    18, 18, 18, 18, 18, 18,                                              // 25-30
    17, 17, 17, 17, 17,                                                  // 31-35
};
// clang-format on

constexpr int Sectors(int track) {
    return kSectorsPerTrack[(track - 1) % kTracksPerSide];
}

// Offset of sector 0 of each track, indexed by track 0 to 70; track 0 shares track 1's. The
// last entry is the size of a double-sided image.
constexpr std::array<int, kLastTrack + 2> kTrackOffset = [] {
    std::array<int, kLastTrack + 2> offsets{};
    for (int track = 1; track <= kLastTrack; ++track)
        offsets[track + 1] = offsets[track] + Sectors(track) * kBlockSize;
    return offsets;
}();

static_assert(kTrackOffset[kDirectoryTrack] == kHeaderOffset);
static_assert(kTrackOffset[kTracksPerSide + kDirectoryTrack] == kSide2MapOffset);
static_assert(kTrackOffset[kTracksPerSide + 1] == kD64Size);
static_assert(kTrackOffset[kLastTrack + 1] == kD71Size);

}  // namespace

int SectorsOnTrack(int track) {
    return track >= 1 && track <= kLastTrack ? Sectors(track) : 0;
}

int SectorOffset(int track, int sector) {
    // Callers pass stored bytes: any value may come.
    if (track < 0 || track > kLastTrack || sector < 0)
        return -1;
    if (sector >= SectorsOnTrack(track == 0 ? 1 : track))
        return -1;
    return kTrackOffset[track] + kBlockSize * sector;
}

}  // namespace varnello::disk
