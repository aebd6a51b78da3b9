// NIB files for fixtures: the tracks of a G64 file as a nibbler reads them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace varnello::test {

constexpr size_t kNibHeader = 256;
constexpr size_t kNibTrack = 8192;

// The bit stream of each whole track of a G64 file, by track number (empty when not recorded).
std::vector<std::vector<uint8_t>> G64Tracks(const std::vector<uint8_t>& g64);

// 8192 bytes as a nibbler reads a track: its bits from `startBit` on, round and round.
std::vector<uint8_t> NibblerRead(const std::vector<uint8_t>& track, size_t startBit);

struct NibTrack {
    int halfTrack;  // 2 for track 1
    std::vector<uint8_t> bytes;
};

// A NIB file of version 3 holding `tracks` in their order.
std::vector<uint8_t> NibFile(const std::vector<NibTrack>& tracks);

// Each recorded track of a G64 read from a point inside one of its sectors (a different one,
// at a different bit, for each track); with `halfTracks` the half track after each as a wide
// track leaves it: the same track read again from elsewhere.
std::vector<NibTrack> NibTracksOf(const std::vector<uint8_t>& g64, bool halfTracks);

}  // namespace varnello::test
