#include "support/image_builder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "disk/geometry.h"

namespace varnello::test {

namespace {

struct TempRoot {
    std::filesystem::path path;
    TempRoot() {
        char pattern[] = "/tmp/varnello-test-XXXXXX";
        path = mkdtemp(pattern);
    }
    ~TempRoot() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

}  // namespace

ImageBuilder ImageBuilder::D64(std::string_view diskName, std::string_view id) {
    ImageBuilder b(disk::kD64Size);
    b.Format(diskName, id, false);
    return b;
}

ImageBuilder ImageBuilder::D71(std::string_view diskName, std::string_view id) {
    ImageBuilder b(disk::kD71Size);
    b.Format(diskName, id, true);
    return b;
}

uint8_t* ImageBuilder::BlockAt(int track, int sector) {
    const int offset = disk::SectorOffset(track, sector);
    EXPECT_GE(offset, 0) << "track " << track << " sector " << sector;
    EXPECT_LE(static_cast<size_t>(offset) + 256, bytes_.size());
    return bytes_.data() + offset;
}

void ImageBuilder::Format(std::string_view diskName, std::string_view id, bool doubleSided) {
    uint8_t* header = BlockAt(18, 0);
    header[0] = 18;
    header[1] = 1;
    header[2] = 0x41;
    header[3] = doubleSided ? 0x80 : 0x00;
    for (int track = 1; track <= 35; ++track) {
        uint8_t* entry = header + 4 * track;
        const int sectors = disk::SectorsOnTrack(track);
        uint32_t bits = (1u << sectors) - 1;
        if (track == 18)
            bits &= ~3u;  // header and first directory block
        entry[0] = static_cast<uint8_t>(__builtin_popcount(bits));
        entry[1] = bits & 0xFF;
        entry[2] = (bits >> 8) & 0xFF;
        entry[3] = (bits >> 16) & 0xFF;
    }
    for (int i = 0; i < 16; ++i) {
        header[0x90 + i] = i < static_cast<int>(diskName.size()) ? diskName[i] : 0xA0;
    }
    header[0xA0] = header[0xA1] = 0xA0;
    header[0xA2] = id.size() > 0 ? id[0] : 0xA0;
    header[0xA3] = id.size() > 1 ? id[1] : 0xA0;
    header[0xA4] = 0xA0;
    header[0xA5] = '2';
    header[0xA6] = 'A';
    header[0xA7] = header[0xA8] = header[0xA9] = header[0xAA] = 0xA0;
    if (doubleSided) {
        uint8_t* map = BlockAt(53, 0);
        for (int track = 36; track <= 70; ++track) {
            const int sectors = disk::SectorsOnTrack(track);
            const uint32_t bits = track == 53 ? 0 : (1u << sectors) - 1;
            header[0xDD + track - 36] = static_cast<uint8_t>(__builtin_popcount(bits));
            uint8_t* entry = map + 3 * (track - 36);
            entry[0] = bits & 0xFF;
            entry[1] = (bits >> 8) & 0xFF;
            entry[2] = (bits >> 16) & 0xFF;
        }
    }
    SetLink({18, 1}, 0, 0xFF);
}

void ImageBuilder::SetLink(Block block, int nextTrack, int nextSector) {
    uint8_t* b = BlockAt(block.track, block.sector);
    b[0] = static_cast<uint8_t>(nextTrack);
    b[1] = static_cast<uint8_t>(nextSector);
}

void ImageBuilder::SetEntry(int sector, int slot, const Entry& entry) {
    uint8_t* e = BlockAt(18, sector) + 32 * slot;
    e[2] = entry.type;
    e[3] = static_cast<uint8_t>(entry.first.track);
    e[4] = static_cast<uint8_t>(entry.first.sector);
    for (int i = 0; i < 16; ++i) {
        e[5 + i] = i < static_cast<int>(entry.name.size()) ? entry.name[i] : 0xA0;
    }
    e[24] = entry.geosType;
    e[30] = entry.blocks & 0xFF;
    e[31] = entry.blocks >> 8;
}

uint16_t ImageBuilder::WriteChain(const std::vector<Block>& blocks, std::span<const uint8_t> data) {
    size_t pos = 0;
    for (size_t i = 0; i < blocks.size(); ++i) {
        uint8_t* b = BlockAt(blocks[i].track, blocks[i].sector);
        const size_t n = std::min<size_t>(254, data.size() - std::min(pos, data.size()));
        std::copy_n(data.begin() + pos, n, b + 2);
        pos += n;
        if (i + 1 < blocks.size()) {
            b[0] = static_cast<uint8_t>(blocks[i + 1].track);
            b[1] = static_cast<uint8_t>(blocks[i + 1].sector);
        } else {
            b[0] = 0;
            b[1] = static_cast<uint8_t>(n + 1);
        }
    }
    return static_cast<uint16_t>(blocks.size());
}

std::string ImageBuilder::Save(std::string_view name) const {
    return WriteFile(name, bytes_);
}

std::string WriteFile(std::string_view name, const std::vector<uint8_t>& bytes) {
    const std::filesystem::path path = std::filesystem::path(TempFolder()) / name;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return path.string();
}

std::vector<uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

std::string TempFolder() {
    static TempRoot root;
    static int counter = 0;
    const std::filesystem::path folder = root.path / std::to_string(++counter);
    std::filesystem::create_directories(folder);
    return folder.string();
}

std::string WithTrackWiped(std::string g64, int track) {
    // Track N's data: its offset in the table of half tracks from byte 12, then the length.
    const size_t entry = 12 + 4 * 2 * static_cast<size_t>(track - 1);
    size_t at = 0;
    for (int i = 3; i >= 0; --i)
        at = at * 256 + static_cast<uint8_t>(g64.at(entry + static_cast<size_t>(i)));
    const size_t length =
        static_cast<uint8_t>(g64.at(at)) + 256 * static_cast<uint8_t>(g64.at(at + 1));
    std::fill_n(g64.begin() + static_cast<ptrdiff_t>(at + 2), length, '\x55');
    return g64;
}

}  // namespace varnello::test
