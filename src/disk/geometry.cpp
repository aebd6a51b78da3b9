#include "disk/geometry.h"

#include <array>
#include <cstddef>

namespace varnello::disk {

namespace {

// Sectors of the tracks of one side in their speed zones, as {last track of the zone, sectors}.
struct Zone {
    int lastTrack;
    int sectors;
};

// 1541 and 1571: the second side of a 1571 disk (tracks 36 to 70) repeats tracks 1 to 35. The
// last zone reaches to 42 for the extra tracks of a G64.
constexpr Zone k1541Zones[] = {{17, 21}, {24, 19}, {30, 18}, {42, 17}};
// 8050 and 8250: the second side of an 8250 disk (tracks 78 to 154) repeats tracks 1 to 77.
constexpr Zone k8050Zones[] = {{39, 29}, {53, 27}, {64, 25}, {77, 23}};

template <size_t N>
constexpr int ZoneSectors(const Zone (&zones)[N], int track) {
    for (const Zone& zone : zones) {
        if (track <= zone.lastTrack)
            return zone.sectors;
    }
    return 0;
}

constexpr int Sectors(Layout layout, int track) {
    switch (layout) {
        case Layout::C1571:
            return track >= 1 && track <= kLastTrack
                       ? ZoneSectors(k1541Zones, (track - 1) % kTracksPerSide + 1)
                       : 0;
        case Layout::C1541Extended:
            return track >= 1 && track <= 42 ? ZoneSectors(k1541Zones, track) : 0;
        case Layout::C1581:
            return track >= 1 && track <= 80 ? 40 : 0;
        case Layout::C8050:
            return track >= 1 && track <= 77 ? ZoneSectors(k8050Zones, track) : 0;
        case Layout::C8250:
            return track >= 1 && track <= 154 ? ZoneSectors(k8050Zones, (track - 1) % 77 + 1) : 0;
        case Layout::CmdNative:
            return track >= 1 && track <= kNativeMostTracks ? kNativeSectors : 0;
    }
    return 0;
}

constexpr int kMostTracks = 154;

// Offset of sector 0 of each track, indexed by track; the entry after the last track is the
// size of the disk.
using TrackOffsets = std::array<int, kMostTracks + 2>;

constexpr TrackOffsets Offsets(Layout layout) {
    TrackOffsets offsets{};
    for (int track = 1; track <= kMostTracks; ++track)
        offsets[track + 1] = offsets[track] + Sectors(layout, track) * kBlockSize;
    return offsets;
}

constexpr std::array<TrackOffsets, 5> kTrackOffsets = {
    Offsets(Layout::C1571), Offsets(Layout::C1541Extended), Offsets(Layout::C1581),
    Offsets(Layout::C8050), Offsets(Layout::C8250)};

constexpr const TrackOffsets& OffsetsOf(Layout layout) {
    return kTrackOffsets[static_cast<size_t>(layout)];
}

constexpr int LastTrackOf(Layout layout) {
    switch (layout) {
        case Layout::C1571:
            return kLastTrack;
        case Layout::C1541Extended:
            return 42;
        case Layout::C1581:
            return 80;
        case Layout::C8050:
            return 77;
        case Layout::C8250:
            return kMostTracks;
        case Layout::CmdNative:
            return kNativeMostTracks;
    }
    return 0;
}

static_assert(OffsetsOf(Layout::C1571)[kDirectoryTrack] == kHeaderOffset);
static_assert(OffsetsOf(Layout::C1571)[kTracksPerSide + kDirectoryTrack] == kSide2MapOffset);
static_assert(OffsetsOf(Layout::C1571)[kTracksPerSide + 1] == kD64Size);
static_assert(OffsetsOf(Layout::C1571)[kLastTrack + 1] == kD71Size);
static_assert(OffsetsOf(Layout::C1541Extended)[kTracksPerSide + 1] == kD64Size);
static_assert(OffsetsOf(Layout::C1581)[81] == kD81Size);
static_assert(OffsetsOf(Layout::C8050)[78] == kD80Size);
static_assert(OffsetsOf(Layout::C8250)[155] == kD82Size);

}  // namespace

int SectorsOnTrack(Layout layout, int track) {
    return Sectors(layout, track);
}

int LastTrack(Layout layout) {
    return LastTrackOf(layout);
}

int LayoutSize(Layout layout) {
    if (layout == Layout::CmdNative)
        return kNativeMostTracks * kNativeTrackSize;
    return OffsetsOf(layout)[LastTrackOf(layout) + 1];
}

int SectorOffset(Layout layout, int track, int sector) {
    // Callers pass stored bytes: any value may come.
    const bool trackZeroIsOne = layout == Layout::C1571 || layout == Layout::C1541Extended;
    if (track == 0 && trackZeroIsOne)
        track = 1;
    if (track < 1 || track > LastTrackOf(layout) || sector < 0 || sector >= Sectors(layout, track))
        return -1;
    // Native tracks are all alike: too many for the table of zoned offsets.
    if (layout == Layout::CmdNative)
        return (track - 1) * kNativeTrackSize + kBlockSize * sector;
    return OffsetsOf(layout)[track] + kBlockSize * sector;
}

}  // namespace varnello::disk
