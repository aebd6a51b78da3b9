// Block addressing of 1541 (D64) and 1571 (D71) disk images.
#pragma once

#include <cstdint>

namespace varnello::disk {

constexpr int kBlockSize = 256;
constexpr int kBlockDataSize = 254;      // a chained block's bytes after its two link bytes
constexpr int kD64Size = 174848;         // 683 blocks
constexpr int kD71Size = 349696;         // 1366 blocks
constexpr int kMaxImageSize = kD71Size;  // no format addresses a byte beyond
constexpr int kTracksPerSide = 35;
constexpr int kLastTrack = 70;  // of a double-sided 1571 disk
constexpr int kDirectoryTrack = 18;
constexpr int kHeaderOffset = 91392;     // track 18 sector 0
constexpr int kSide2MapOffset = 266240;  // track 53 sector 0

// Byte offset of a block in an image file, or -1 when the track/sector pair does not exist
// on a 1571 disk. Track 0 is addressed like track 1. The image's own size is not considered.
int SectorOffset(int track, int sector);

// Sectors on a track of a 1571 disk (tracks 1 to 70), or 0 for a track that does not exist.
int SectorsOnTrack(int track);

}  // namespace varnello::disk
