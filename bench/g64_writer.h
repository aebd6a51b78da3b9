// A G64 file written the way a 1541 formats and writes a disk: every sector's header and data
// block behind its sync, with the usual gaps, on tracks 1 to 42.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace varnello::bench {

// The bytes of sector `sector` of track `track`: any pattern that differs from block to block.
inline uint8_t SectorByte(int track, int sector, int i) {
    return static_cast<uint8_t>(track * 7 + sector * 13 + i);
}

inline std::vector<uint8_t> WriteG64(int tracks) {
    constexpr std::array<uint8_t, 16> kCode = {0x0A, 0x0B, 0x12, 0x13, 0x0E, 0x0F, 0x16, 0x17,
                                               0x09, 0x19, 0x1A, 0x1B, 0x0D, 0x1D, 0x1E, 0x15};
    constexpr int kHalfTracks = 84;
    constexpr int kMaxTrackSize = 7928;
    auto sectors = [](int track) {
        return track <= 17 ? 21 : track <= 24 ? 19 : track <= 30 ? 18 : 17;
    };
    auto trackSize = [](int track) {
        return track <= 17 ? 7692 : track <= 24 ? 7142 : track <= 30 ? 6666 : 6250;
    };
    // Four bytes become five of GCR code.
    auto appendGcr = [&](std::vector<uint8_t>& out, const std::vector<uint8_t>& bytes) {
        for (size_t i = 0; i < bytes.size(); i += 4) {
            uint64_t bits = 0;
            for (size_t j = 0; j < 4; ++j) {
                const uint8_t b = bytes[i + j];
                bits = bits << 10 | kCode[b >> 4] << 5 | kCode[b & 15];
            }
            for (int k = 4; k >= 0; --k)
                out.push_back(static_cast<uint8_t>(bits >> (8 * k)));
        }
    };

    std::vector<uint8_t> file = {'G',
                                 'C',
                                 'R',
                                 '-',
                                 '1',
                                 '5',
                                 '4',
                                 '1',
                                 0,
                                 kHalfTracks,
                                 kMaxTrackSize & 0xFF,
                                 kMaxTrackSize >> 8};
    file.resize(12 + 8 * kHalfTracks, 0);
    const uint8_t id1 = 'V', id2 = 'N';
    for (int track = 1; track <= tracks; ++track) {
        std::vector<uint8_t> gcr;
        for (int sector = 0; sector < sectors(track); ++sector) {
            const uint8_t t = static_cast<uint8_t>(track), s = static_cast<uint8_t>(sector);
            gcr.insert(gcr.end(), 5, 0xFF);
            appendGcr(gcr,
                      {0x08, static_cast<uint8_t>(s ^ t ^ id2 ^ id1), s, t, id2, id1, 0x0F, 0x0F});
            gcr.insert(gcr.end(), 9, 0x55);
            gcr.insert(gcr.end(), 5, 0xFF);
            std::vector<uint8_t> data = {0x07};
            uint8_t sum = 0;
            for (int i = 0; i < 256; ++i) {
                data.push_back(SectorByte(track, sector, i));
                sum ^= data.back();
            }
            data.insert(data.end(), {sum, 0, 0});
            appendGcr(gcr, data);
            gcr.insert(gcr.end(), 8, 0x55);
        }
        gcr.resize(static_cast<size_t>(trackSize(track)), 0x55);
        const size_t offset = file.size();
        const size_t entry = 12 + 4 * static_cast<size_t>(2 * (track - 1));
        for (int i = 0; i < 4; ++i) {
            file[entry + i] = static_cast<uint8_t>(offset >> (8 * i));
            file[entry + 4 * kHalfTracks + i] = static_cast<uint8_t>(track <= 17   ? 3
                                                                     : track <= 24 ? 2
                                                                     : track <= 30 ? 1
                                                                                   : 0);
        }
        file.push_back(static_cast<uint8_t>(gcr.size() & 0xFF));
        file.push_back(static_cast<uint8_t>(gcr.size() >> 8));
        file.insert(file.end(), gcr.begin(), gcr.end());
        file.resize(offset + 2 + kMaxTrackSize, 0x55);
    }
    return file;
}

}  // namespace varnello::bench
