#include "support/cmd_builder.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "disk/geometry.h"

namespace varnello::test {

namespace {

constexpr int kTrackBytes = 256 * 256;

void SetPadded(uint8_t* at, std::string_view text, int size) {
    for (int i = 0; i < size; ++i) {
        at[i] = i < static_cast<int>(text.size()) ? static_cast<uint8_t>(text[i]) : 0xA0;
    }
}

}  // namespace

NativeBuilder::NativeBuilder(int tracks, std::string_view diskName, std::string_view id)
    : tracks_(tracks), bytes_(static_cast<size_t>(tracks) * kTrackBytes, 0) {
    WriteHeader({1, 1}, {1, 34}, {0, 0}, diskName, id);
    // The map's own header on 1/2, ahead of its first tracks' bits.
    uint8_t* map = BlockAt(1, 2);
    map[2] = 'H';
    map[3] = 0xB7;
    SetPadded(map + 4, id, 2);
    map[6] = 0xC0;
    map[8] = static_cast<uint8_t>(tracks);
    for (int sector = 2; sector <= 33; ++sector) {
        BlockAt(1, sector)[0] = sector < 33 ? 1 : 0;
        BlockAt(1, sector)[1] = sector < 33 ? static_cast<uint8_t>(sector + 1) : 0xFF;
    }
    for (int track = 1; track <= tracks; ++track) {
        for (int sector = 0; sector < 256; ++sector)
            SetFree({track, sector}, !(track == 1 && sector <= 34));
    }
    BlockAt(1, 34)[1] = 0xFF;
}

uint8_t* NativeBuilder::BlockAt(int track, int sector) {
    const int offset = disk::SectorOffset(disk::Layout::CmdNative, track, sector);
    EXPECT_TRUE(offset >= 0 && static_cast<size_t>(offset) < bytes_.size())
        << "track " << track << " sector " << sector;
    return bytes_.data() + offset;
}

void NativeBuilder::SetFree(Block block, bool free) {
    // 32 bytes a track from track 0's place on 1/2; sector 0 in bit 7 of a track's first byte.
    const size_t at = static_cast<size_t>(disk::SectorOffset(disk::Layout::CmdNative, 1, 2)) +
                      static_cast<size_t>(block.track) * 32 + static_cast<size_t>(block.sector / 8);
    const uint8_t bit = static_cast<uint8_t>(0x80 >> (block.sector % 8));
    bytes_[at] = free ? bytes_[at] | bit : bytes_[at] & ~bit;
}

void NativeBuilder::WriteHeader(Block at, Block directory, Block parent, std::string_view name,
                                std::string_view id) {
    uint8_t* header = BlockAt(at.track, at.sector);
    header[0] = static_cast<uint8_t>(directory.track);
    header[1] = static_cast<uint8_t>(directory.sector);
    header[2] = 'H';
    SetPadded(header + 0x04, name, 16);
    header[0x14] = header[0x15] = 0xA0;
    SetPadded(header + 0x16, id, 2);
    header[0x18] = 0xA0;
    header[0x19] = '1';
    header[0x1A] = 'H';
    header[0x1B] = header[0x1C] = 0xA0;
    header[0x20] = static_cast<uint8_t>(at.track);
    header[0x21] = static_cast<uint8_t>(at.sector);
    header[0x22] = static_cast<uint8_t>(parent.track);
    header[0x23] = static_cast<uint8_t>(parent.sector);
}

void NativeBuilder::SetEntry(Block block, int slot, const Entry& entry) {
    uint8_t* e = BlockAt(block.track, block.sector) + 32 * slot;
    e[2] = entry.type;
    e[3] = static_cast<uint8_t>(entry.first.track);
    e[4] = static_cast<uint8_t>(entry.first.sector);
    SetPadded(e + 5, entry.name, 16);
    e[24] = entry.geosType;
    e[30] = static_cast<uint8_t>(entry.blocks & 0xFF);
    e[31] = static_cast<uint8_t>(entry.blocks >> 8);
}

uint16_t NativeBuilder::WriteChain(const std::vector<Block>& blocks,
                                   std::span<const uint8_t> data) {
    size_t at = 0;
    for (size_t i = 0; i < blocks.size(); ++i) {
        uint8_t* block = BlockAt(blocks[i].track, blocks[i].sector);
        const size_t n = std::min<size_t>(254, data.size() - at);
        std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(at), n, block + 2);
        at += n;
        const bool last = i + 1 == blocks.size();
        block[0] = last ? 0 : static_cast<uint8_t>(blocks[i + 1].track);
        block[1] = last ? static_cast<uint8_t>(n + 1) : static_cast<uint8_t>(blocks[i + 1].sector);
        SetFree(blocks[i], false);
    }
    return static_cast<uint16_t>(blocks.size());
}

void NativeBuilder::MakeSubdirectory(Block header, Block directory, Block parent,
                                     std::string_view name, std::string_view id) {
    WriteHeader(header, directory, parent, name, id);
    uint8_t* block = BlockAt(directory.track, directory.sector);
    std::fill_n(block, 256, 0);
    block[1] = 0xFF;
    SetFree(header, false);
    SetFree(directory, false);
}

FdBuilder::FdBuilder(disk::ImageFormat format)
    : format_(format),
      sectorsPerTrack_(format == disk::ImageFormat::D1M   ? 40
                       : format == disk::ImageFormat::D2M ? 80
                                                          : 160),
      bytes_(static_cast<size_t>(81) * static_cast<size_t>(sectorsPerTrack_) * 256, 0) {
    const size_t track81 = static_cast<size_t>(80) * static_cast<size_t>(sectorsPerTrack_) * 256;
    SetPadded(bytes_.data() + track81 + 5 * 256 + 0xF0, "CMD FD SERIES", 16);
    std::fill_n(bytes_.data() + track81 + 5 * 256 + 0xF0 + 13, 3, ' ');
    // The table's blocks, 81/8 to 81/11, linked; the first entry the system partition's.
    for (int block = 0; block < 4; ++block) {
        uint8_t* at = bytes_.data() + track81 + static_cast<size_t>(8 + block) * 256;
        at[0] = block < 3 ? 1 : 0;
        at[1] = block < 3 ? static_cast<uint8_t>(block + 1) : 0xFF;
    }
    uint8_t* system = bytes_.data() + EntryOffset(0);
    system[2] = 0xFF;
    SetPadded(system + 5, "SYSTEM", 16);
}

size_t FdBuilder::EntryOffset(int slot) const {
    return static_cast<size_t>(80) * static_cast<size_t>(sectorsPerTrack_) * 256 + 8 * 256 +
           static_cast<size_t>(slot) * 32;
}

void FdBuilder::AddPartition(int slot, FdType type, std::string_view name, uint32_t startUnits,
                             uint32_t sizeUnits, std::span<const uint8_t> contents) {
    uint8_t* entry = bytes_.data() + EntryOffset(slot);
    entry[2] = static_cast<uint8_t>(type);
    SetPadded(entry + 5, name, 16);
    for (int i = 0; i < 3; ++i) {
        entry[21 + i] = static_cast<uint8_t>(startUnits >> (16 - 8 * i));
        entry[29 + i] = static_cast<uint8_t>(sizeUnits >> (16 - 8 * i));
    }
    const size_t start = static_cast<size_t>(startUnits) * 512;
    if (start < bytes_.size()) {
        const size_t n = std::min(contents.size(), bytes_.size() - start);
        std::copy_n(contents.begin(), n, bytes_.begin() + static_cast<std::ptrdiff_t>(start));
    }
}

}  // namespace varnello::test
