#include "disk/block_maps.h"

#include <algorithm>
#include <bit>

#include "disk/geometry.h"

namespace varnello::disk {

namespace {

// Where the part's bytes of `track` start in its block.
size_t TrackAt(const BlockMapPart& part, int track) {
    return static_cast<size_t>(part.firstByte) +
           static_cast<size_t>(part.bytesPerTrack) * static_cast<size_t>(track - part.firstTrack);
}

}  // namespace

int CountFreeInPart(const BlockMapPart& part, std::span<const uint8_t> map, int directoryTrack) {
    int free = 0;
    for (int track = part.firstTrack; track <= part.lastTrack; ++track) {
        const size_t at = TrackAt(part, track);
        if (part.counted) {
            if (track != directoryTrack && at < map.size())
                free += map[at];
            continue;
        }
        for (size_t i = at; i < at + static_cast<size_t>(part.bytesPerTrack) && i < map.size(); ++i)
            free += std::popcount(map[i]);
    }
    return free;
}

std::optional<bool> SectorFreeInPart(const BlockMapPart& part, std::span<const uint8_t> map,
                                     int track, int sector) {
    if (track < part.firstTrack || track > part.lastTrack || sector < 0)
        return std::nullopt;
    const size_t byte =
        TrackAt(part, track) + (part.counted ? 1 : 0) + static_cast<size_t>(sector / 8);
    if (byte >= map.size())
        return std::nullopt;
    const int bit = part.highBitFirst ? 7 - sector % 8 : sector % 8;
    return ((map[byte] >> bit) & 1) != 0;
}

bool HoldsPart(const BlockMapPart& part, std::span<const uint8_t> map, Layout layout) {
    if (!part.counted)
        return false;
    bool anySet = false;
    for (int track = part.firstTrack; track <= part.lastTrack; ++track) {
        const size_t at = TrackAt(part, track);
        if (at + static_cast<size_t>(part.bytesPerTrack) > map.size())
            return false;
        const int sectors = SectorsOnTrack(layout, track);
        int bits = 0;
        for (int i = 1; i < part.bytesPerTrack; ++i) {
            const uint8_t byte = map[at + static_cast<size_t>(i)];
            const int firstSector = 8 * (i - 1);
            // Bits past the track's last sector stay clear.
            const int valid = std::clamp(sectors - firstSector, 0, 8);
            if (valid < 8 && (byte >> valid) != 0)
                return false;
            bits += std::popcount(byte);
            anySet = anySet || byte != 0;
        }
        if (map[at] != bits)
            return false;
        anySet = anySet || map[at] != 0;
    }
    return anySet;
}

}  // namespace varnello::disk
