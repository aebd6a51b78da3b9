#include "support/d81_builder.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "disk/geometry.h"

namespace varnello::test {

namespace {

// A track's entry in the maps of the directory on `directory`: tracks 1-40 on its sector 1,
// 41-80 on its sector 2, six bytes each from byte 16 (count, then a bit per sector).
int MapEntry(int directory, int track) {
    const int sector = track <= 40 ? 1 : 2;
    const int first = track <= 40 ? 1 : 41;
    return disk::SectorOffset(disk::Layout::C1581, directory, sector) + 16 + 6 * (track - first);
}

void SetPadded(uint8_t* at, std::string_view text, int size) {
    for (int i = 0; i < size; ++i) {
        at[i] = i < static_cast<int>(text.size()) ? static_cast<uint8_t>(text[i]) : 0xA0;
    }
}

}  // namespace

D81Builder::D81Builder(std::string_view diskName, std::string_view id) : bytes_(disk::kD81Size, 0) {
    FormatDirectoryTrack(40, 1, 80, diskName, id);
}

uint8_t* D81Builder::BlockAt(int track, int sector) {
    const int offset = disk::SectorOffset(disk::Layout::C1581, track, sector);
    EXPECT_GE(offset, 0) << "track " << track << " sector " << sector;
    return bytes_.data() + offset;
}

void D81Builder::FormatDirectoryTrack(int track, int first, int last, std::string_view name,
                                      std::string_view id) {
    uint8_t* header = BlockAt(track, 0);
    header[0] = static_cast<uint8_t>(track);
    header[1] = 3;
    header[2] = 'D';
    SetPadded(header + 0x04, name, 16);
    header[0x14] = header[0x15] = 0xA0;
    SetPadded(header + 0x16, id, 2);
    header[0x18] = 0xA0;
    header[0x19] = '3';
    header[0x1A] = 'D';
    header[0x1B] = header[0x1C] = 0xA0;
    for (const int sector : {1, 2}) {
        uint8_t* map = BlockAt(track, sector);
        map[0] = sector == 1 ? static_cast<uint8_t>(track) : 0;
        map[1] = sector == 1 ? 2 : 0xFF;
        map[2] = 'D';
        map[3] = 0xBB;
        SetPadded(map + 4, id, 2);
        map[6] = 0xC0;
    }
    for (int t = first; t <= last; ++t) {
        uint8_t* entry = bytes_.data() + MapEntry(track, t);
        const uint64_t bits = (t == track ? ~uint64_t{0xF} : ~uint64_t{0}) & 0xFFFFFFFFFFull;
        entry[0] = static_cast<uint8_t>(__builtin_popcountll(bits));
        for (int i = 0; i < 5; ++i) {
            entry[1 + i] = static_cast<uint8_t>(bits >> (8 * i));
        }
    }
    uint8_t* directory = BlockAt(track, 3);
    directory[0] = 0;
    directory[1] = 0xFF;
}

void D81Builder::FormatSubdirectory(int parent, int first, int last, std::string_view name,
                                    std::string_view id) {
    for (int track = first; track <= last; ++track) {
        std::fill_n(bytes_.data() + MapEntry(parent, track), 6, 0);
    }
    FormatDirectoryTrack(first, first, last, name, id);
}

void D81Builder::SetEntry(Block block, int slot, const Entry& entry) {
    uint8_t* e = BlockAt(block.track, block.sector) + 32 * slot;
    e[2] = entry.type;
    e[3] = static_cast<uint8_t>(entry.first.track);
    e[4] = static_cast<uint8_t>(entry.first.sector);
    SetPadded(e + 5, entry.name, 16);
    e[24] = entry.geosType;
    e[30] = entry.blocks & 0xFF;
    e[31] = entry.blocks >> 8;
}

void D81Builder::WriteOneBlockFile(int directory, Block block, std::span<const uint8_t> data) {
    EXPECT_LE(data.size(), 254u);
    uint8_t* b = BlockAt(block.track, block.sector);
    b[0] = 0;
    b[1] = static_cast<uint8_t>(data.size() + 1);
    std::copy(data.begin(), data.end(), b + 2);
    Allocate(directory, block);
}

void D81Builder::Allocate(int directory, Block block) {
    uint8_t* entry = bytes_.data() + MapEntry(directory, block.track);
    uint8_t& bits = entry[1 + block.sector / 8];
    const auto bit = static_cast<uint8_t>(1u << (block.sector % 8));
    if (bits & bit) {
        bits &= static_cast<uint8_t>(~bit);
        --entry[0];
    }
}

}  // namespace varnello::test
