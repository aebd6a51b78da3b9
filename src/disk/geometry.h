// Block addressing of the disk images: 1541 (D64, G64), 1571 (D71, G71), 1581 (D81), the
// 8050 and 8250 (D80, D82), and CMD native partitions (DNP).
#pragma once

#include <cstdint>

namespace varnello::disk {

constexpr int kBlockSize = 256;
constexpr int kBlockDataSize = 254;  // a chained block's bytes after its two link bytes
constexpr int kD64Size = 174848;     // 683 blocks
constexpr int kD71Size = 349696;     // 1366 blocks
constexpr int kD81Size = 819200;     // 3200 blocks
constexpr int kD80Size = 533248;     // 2083 blocks
constexpr int kD82Size = 1066496;    // 4166 blocks
constexpr int kTracksPerSide = 35;
constexpr int kLastTrack = 70;  // of a double-sided 1571 disk
constexpr int kDirectoryTrack = 18;
constexpr int kHeaderOffset = 91392;     // track 18 sector 0
constexpr int kSide2MapOffset = 266240;  // track 53 sector 0

// How a drive numbers its tracks and sectors.
enum class Layout : uint8_t {
    C1571,          // tracks 1-35, and 36-70 on the second side; a D64 is its first side
    C1541Extended,  // tracks 1-35 and the extra tracks 36-42 of 17 sectors a G64 may hold
    C1581,          // 80 tracks of 40 sectors
    C8050,          // 77 tracks in four zones
    C8250,          // the 8050's tracks on both sides: 154
    CmdNative,      // up to 255 tracks of 256 sectors, as many as the partition holds
};

constexpr int kNativeSectors = 256;  // on every track of a native partition
constexpr int kNativeMostTracks = 255;
constexpr int kNativeTrackSize = kNativeSectors * kBlockSize;

// Sectors on a track, or 0 for a track that does not exist.
int SectorsOnTrack(Layout layout, int track);
// Byte offset of a block in an image file, or -1 when the track/sector pair does not exist.
// Track 0 of a 1541 or 1571 disk is addressed like track 1. The image's size is not considered.
int SectorOffset(Layout layout, int track, int sector);
int LastTrack(Layout layout);
// Bytes of all the blocks of a disk.
int LayoutSize(Layout layout);

// The same for a 1571 disk, the layout of D64 and D71 images.
inline int SectorOffset(int track, int sector) {
    return SectorOffset(Layout::C1571, track, sector);
}
inline int SectorsOnTrack(int track) {
    return SectorsOnTrack(Layout::C1571, track);
}

}  // namespace varnello::disk
