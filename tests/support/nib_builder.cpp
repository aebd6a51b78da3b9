#include "support/nib_builder.h"

#include <cstring>

namespace varnello::test {

std::vector<std::vector<uint8_t>> G64Tracks(const std::vector<uint8_t>& g64) {
    std::vector<std::vector<uint8_t>> tracks(43);
    const auto le = [&](size_t at, int bytes) {
        uint32_t value = 0;
        for (int i = bytes - 1; i >= 0; --i)
            value = value << 8 | g64[at + static_cast<size_t>(i)];
        return value;
    };
    for (int track = 1; track <= 42 && 2 * (track - 1) < g64[9]; ++track) {
        const uint32_t offset = le(12 + 8 * static_cast<size_t>(track - 1), 4);
        if (offset != 0)
            tracks[track].assign(g64.begin() + offset + 2,
                                 g64.begin() + offset + 2 + le(offset, 2));
    }
    return tracks;
}

std::vector<uint8_t> NibblerRead(const std::vector<uint8_t>& track, size_t startBit) {
    std::vector<uint8_t> read(kNibTrack, 0);
    const size_t bits = track.size() * 8;
    for (size_t i = 0; i < kNibTrack * 8; ++i) {
        const size_t at = (startBit + i) % bits;
        if (track[at / 8] >> (7 - at % 8) & 1)
            read[i / 8] |= static_cast<uint8_t>(0x80 >> (i % 8));
    }
    return read;
}

std::vector<uint8_t> NibFile(const std::vector<NibTrack>& tracks) {
    std::vector<uint8_t> nib(kNibHeader, 0);
    const char signature[] = "MNIB-1541-RAW";
    std::memcpy(nib.data(), signature, std::strlen(signature));
    nib[13] = 3;  // version
    for (size_t i = 0; i < tracks.size(); ++i) {
        const int track = tracks[i].halfTrack / 2;
        nib[16 + 2 * i] = static_cast<uint8_t>(tracks[i].halfTrack);
        nib[17 + 2 * i] = static_cast<uint8_t>(3 - (track >= 18) - (track >= 25) - (track >= 31));
        nib.insert(nib.end(), tracks[i].bytes.begin(), tracks[i].bytes.end());
    }
    return nib;
}

std::vector<NibTrack> NibTracksOf(const std::vector<uint8_t>& g64, bool halfTracks) {
    const std::vector<std::vector<uint8_t>> tracks = G64Tracks(g64);
    std::vector<NibTrack> nib;
    for (int track = 1; track <= 42; ++track) {
        const std::vector<uint8_t>& bits = tracks[static_cast<size_t>(track)];
        if (bits.empty())
            continue;
        const size_t start = bits.size() * 8 * static_cast<size_t>(track * 37 % 100) / 100 +
                             static_cast<size_t>(track % 8);
        nib.push_back({2 * track, NibblerRead(bits, start)});
        if (halfTracks)
            nib.push_back({2 * track + 1, NibblerRead(bits, start + bits.size() * 4)});
    }
    return nib;
}

}  // namespace varnello::test
