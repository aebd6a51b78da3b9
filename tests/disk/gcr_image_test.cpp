// G64 and G71 files read into sector images: compared with the D64 image cc1541 writes with
// the same disk, real files, and damaged tracks.
#include "disk/gcr_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "disk/geometry.h"
#include "support/cli_runner.h"
#include "support/image_builder.h"
#include "viewer/file_read.h"

namespace varnello::disk {
namespace {

constexpr const char* kCc1541 = VARNELLO_CC1541;  // empty when it was not found
constexpr int kD64Blocks = kD64Size / kBlockSize;

std::vector<uint8_t> ReadBytes(const std::string& path) {
    const std::string text = test::ReadFileBytes(path);
    return {text.begin(), text.end()};
}

std::string Content(size_t size, unsigned seed) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 131 + seed * 17 + i / 251) & 0xFF);
    return bytes;
}

// A disk that cc1541 wrote as a D64 and as a G64 file.
struct WrittenDisk {
    std::vector<uint8_t> d64;
    std::vector<uint8_t> g64;
};

WrittenDisk WriteDisk() {
    const std::string folder = test::TempFolder();
    std::vector<std::string> args = {"-n", "GCR TEST", "-i", "42", "-g", folder + "/disk.g64"};
    const std::vector<size_t> sizes = {20000, 1, 60000, 3000, 254, 15000};
    for (size_t i = 0; i < sizes.size(); ++i) {
        const std::string local = folder + "/file" + std::to_string(i);
        std::ofstream(local, std::ios::binary) << Content(sizes[i], static_cast<unsigned>(i));
        args.insert(args.end(), {"-f", "FILE" + std::to_string(i), "-w", local});
    }
    args.push_back(folder + "/disk.d64");
    const test::ProcessResult made = test::RunProcess(kCc1541, args, folder);
    EXPECT_EQ(made.status, 0) << made.err;
    return {ReadBytes(folder + "/disk.d64"), ReadBytes(folder + "/disk.g64")};
}

int Block(int track, int sector) {
    return SectorOffset(track, sector) / kBlockSize;
}

// Editing the tracks of a G64 file.

uint32_t Le32(const std::vector<uint8_t>& file, size_t at) {
    return file[at] | file[at + 1] << 8 | file[at + 2] << 16 |
           static_cast<uint32_t>(file[at + 3]) << 24;
}

void SetLe32(std::vector<uint8_t>& file, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        file[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

size_t EntryAt(int track) {
    return 12 + 4 * static_cast<size_t>(2 * (track - 1));
}

uint32_t TrackOffset(const std::vector<uint8_t>& g64, int track) {
    return Le32(g64, EntryAt(track));
}

std::span<uint8_t> TrackData(std::vector<uint8_t>& g64, int track) {
    const uint32_t offset = TrackOffset(g64, track);
    return std::span(g64).subspan(offset + 2, g64[offset] | g64[offset + 1] << 8);
}

int Bit(std::span<const uint8_t> bytes, size_t at) {
    return bytes[at / 8] >> (7 - at % 8) & 1;
}
void FlipBit(std::span<uint8_t> bytes, size_t at) {
    bytes[at / 8] ^= 0x80 >> (at % 8);
}

// The 5-bit GCR code of each nybble.
constexpr std::array<uint8_t, 16> kCodes = {0x0A, 0x0B, 0x12, 0x13, 0x0E, 0x0F, 0x16, 0x17,
                                            0x09, 0x19, 0x1A, 0x1B, 0x0D, 0x1D, 0x1E, 0x15};

// Four bytes as the five bytes of their GCR codes.
std::array<uint8_t, 5> Gcr(std::array<uint8_t, 4> bytes) {
    uint64_t bits = 0;
    for (uint8_t byte : bytes)
        bits = bits << 10 | kCodes[byte >> 4] << 5 | kCodes[byte & 0xF];
    std::array<uint8_t, 5> out;
    for (int i = 0; i < 5; ++i)
        out[i] = static_cast<uint8_t>(bits >> (32 - 8 * i));
    return out;
}

// The byte of a track at which the header block of a sector starts, after a sync (cc1541
// writes its blocks byte-aligned). Any disk ID.
size_t HeaderByte(std::span<const uint8_t> track, int number, int sector) {
    size_t first = track.size();
    for (int checksum = 0; checksum < 256; ++checksum) {
        const std::array<uint8_t, 5> header =
            Gcr({0x08, static_cast<uint8_t>(checksum), static_cast<uint8_t>(sector),
                 static_cast<uint8_t>(number)});
        auto at = track.begin();
        while ((at = std::search(at, track.end(), header.begin(), header.end())) != track.end()) {
            if (at != track.begin() && at[-1] == 0xFF) {
                first = std::min(first, static_cast<size_t>(at - track.begin()));
                break;
            }
            ++at;
        }
    }
    EXPECT_LT(first, track.size()) << "no header of " << number << "/" << sector;
    return first;
}

// Writes a header block naming a track, sector and disk ID at byte `at`.
void WriteHeader(std::span<uint8_t> track, size_t at, int number, int sector, uint8_t id1,
                 uint8_t id2) {
    const auto s = static_cast<uint8_t>(sector);
    const auto t = static_cast<uint8_t>(number);
    const std::array<uint8_t, 5> start = Gcr({0x08, static_cast<uint8_t>(s ^ t ^ id1 ^ id2), s, t});
    const std::array<uint8_t, 5> ids = Gcr({id2, id1, 0x0F, 0x0F});
    std::copy(start.begin(), start.end(), track.begin() + static_cast<ptrdiff_t>(at));
    std::copy(ids.begin(), ids.end(), track.begin() + static_cast<ptrdiff_t>(at) + 5);
}

// The bit at which a sector's data block starts: after the sync that follows its header.
size_t DataBit(std::span<const uint8_t> track, int number, int sector) {
    size_t at = HeaderByte(track, number, sector) + 10;
    while (track[at] != 0xFF)
        ++at;
    while (track[at] == 0xFF)
        ++at;
    return at * 8;
}

bool ValidCode(uint8_t code) {
    return std::find(kCodes.begin(), kCodes.end(), code) != kCodes.end();
}

// Flips one bit of the 5-bit code at `at`, one that leaves a valid code or one that does not.
void FlipCodeBit(std::span<uint8_t> track, size_t at, bool staysValid) {
    for (size_t bit = at; bit < at + 5; ++bit) {
        FlipBit(track, bit);
        uint8_t code = 0;
        for (size_t i = at; i < at + 5; ++i)
            code = static_cast<uint8_t>(code << 1 | Bit(track, i));
        if (ValidCode(code) == staysValid)
            return;
        FlipBit(track, bit);
    }
    ADD_FAILURE() << "no bit to flip at " << at;
}

// Turns a track's bits round by `bits`, as if recorded from another point of the track.
void RotateBits(std::span<uint8_t> track, size_t bits) {
    const std::vector<uint8_t> before(track.begin(), track.end());
    const size_t total = before.size() * 8;
    for (size_t at = 0; at < total; ++at)
        if (Bit(track, at) != Bit(before, (at + bits) % total))
            FlipBit(track, at);
}

class GcrImageTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (kCc1541[0] != '\0')
            written_ = new WrittenDisk(WriteDisk());
    }
    static void TearDownTestSuite() {
        delete written_;
        written_ = nullptr;
    }
    void SetUp() override {
        if (written_ == nullptr)
            GTEST_SKIP() << "cc1541 was not found when the build was configured (scripts/setup)";
        ASSERT_EQ(written_->d64.size(), static_cast<size_t>(kD64Size));
    }

    static WrittenDisk* written_;
};

WrittenDisk* GcrImageTest::written_ = nullptr;

TEST_F(GcrImageTest, ReadsTheSectorsCc1541Wrote) {
    const GcrDisk disk = DecodeGcrImage(written_->g64);
    EXPECT_EQ(disk.check, GcrCheck::Decoded);
    EXPECT_FALSE(disk.doubleSided);
    EXPECT_EQ(disk.tracks, 35);
    EXPECT_EQ(disk.unreadable, 0);
    ASSERT_EQ(disk.errors.size(), static_cast<size_t>(kD64Blocks));
    EXPECT_TRUE(disk.bytes == written_->d64) << "the sectors differ from the D64 image";
}

// Where a damage is expected to show: one sector, or every sector of a track.
struct Unreadable {
    int track;
    int sector;  // -1: every sector of the track
    SectorError error;
};

struct DamageCase {
    const char* name;
    void (*damage)(std::vector<uint8_t>& g64);
    std::vector<Unreadable> unreadable;
};

const DamageCase kDamageCases[] = {
    {"data bit flipped to another nybble",
     [](std::vector<uint8_t>& g64) {
         FlipCodeBit(TrackData(g64, 17), DataBit(TrackData(g64, 17), 17, 5) + 10 * 40, true);
     },
     {{17, 5, SectorError::DataChecksum}}},
    {"data bit flipped to no nybble",
     [](std::vector<uint8_t>& g64) {
         FlipCodeBit(TrackData(g64, 3), DataBit(TrackData(g64, 3), 3, 20) + 10 * 256 + 5, false);
     },
     {{3, 20, SectorError::BadCode}}},
    {"data checksum flipped",
     [](std::vector<uint8_t>& g64) {
         FlipCodeBit(TrackData(g64, 35), DataBit(TrackData(g64, 35), 35, 16) + 10 * 257, true);
     },
     {{35, 16, SectorError::DataChecksum}}},
    {"data block mark changed",
     [](std::vector<uint8_t>& g64) {
         FlipCodeBit(TrackData(g64, 18), DataBit(TrackData(g64, 18), 18, 1), true);
     },
     {{18, 1, SectorError::DataNotFound}}},
    {"header checksum changed",
     [](std::vector<uint8_t>& g64) {
         FlipCodeBit(TrackData(g64, 25), HeaderByte(TrackData(g64, 25), 25, 0) * 8 + 15, true);
     },
     {{25, 0, SectorError::HeaderChecksum}}},
    {"header naming another disk ID",
     [](std::vector<uint8_t>& g64) {
         const std::span<uint8_t> track = TrackData(g64, 10);
         WriteHeader(track, HeaderByte(track, 10, 7), 10, 7, 'X', 'Y');
     },
     {}},
    {"every track's bits turned by 3",
     [](std::vector<uint8_t>& g64) {
         for (int track = 1; track <= 35; ++track)
             RotateBits(TrackData(g64, track), 3);
     },
     {}},
    {"a track turned by half its length, blocks run over its end",
     [](std::vector<uint8_t>& g64) {
         const std::span<uint8_t> track = TrackData(g64, 18);
         RotateBits(track, track.size() * 4 + 5);
     },
     {}},
    {"a track turned so that its first sync runs over its end",
     [](std::vector<uint8_t>& g64) {
         // cc1541 starts a track with a sync of five 0xFF bytes: 4 of its bits stay in front.
         const std::span<uint8_t> track = TrackData(g64, 1);
         ASSERT_TRUE(
             std::all_of(track.begin(), track.begin() + 5, [](uint8_t b) { return b == 0xFF; }));
         ASSERT_NE(track[5], 0xFF);
         RotateBits(track, 36);
     },
     {}},
    {"track entry beyond the file",
     [](std::vector<uint8_t>& g64) {
         SetLe32(g64, EntryAt(5), static_cast<uint32_t>(g64.size()) + 100);
     },
     {{5, -1, SectorError::HeaderNotFound}}},
    {"track entry at the file's last byte",
     [](std::vector<uint8_t>& g64) {
         SetLe32(g64, EntryAt(6), static_cast<uint32_t>(g64.size()) - 1);
     },
     {{6, -1, SectorError::HeaderNotFound}}},
    {"track entry empty",
     [](std::vector<uint8_t>& g64) { SetLe32(g64, EntryAt(30), 0); },
     {{30, -1, SectorError::HeaderNotFound}}},
    {"track of length 0",
     [](std::vector<uint8_t>& g64) {
         const uint32_t offset = TrackOffset(g64, 20);
         g64[offset] = g64[offset + 1] = 0;
     },
     {{20, -1, SectorError::HeaderNotFound}}},
    {"track holding the sectors of track 17",
     [](std::vector<uint8_t>& g64) { SetLe32(g64, EntryAt(18), TrackOffset(g64, 17)); },
     {{18, -1, SectorError::HeaderNotFound}}},
    {"last track longer than the file and the largest track",
     [](std::vector<uint8_t>& g64) {
         const uint32_t offset = TrackOffset(g64, 35);
         g64[offset] = g64[offset + 1] = 0xFF;
     },
     {}},
    {"tracks 36 to 42 holding sectors of track 35",
     [](std::vector<uint8_t>& g64) {
         g64[9] = 84;  // the table reaches into the old speed zones, rewritten here
         const uint32_t offset = TrackOffset(g64, 35);
         for (int track = 36; track <= 42; ++track)
             SetLe32(g64, EntryAt(track), offset);
     },
     {}},
};

TEST_F(GcrImageTest, DamagedTracks) {
    for (const DamageCase& test : kDamageCases) {
        SCOPED_TRACE(test.name);
        std::vector<uint8_t> g64 = written_->g64;
        test.damage(g64);
        const GcrDisk disk = DecodeGcrImage(g64);
        ASSERT_EQ(disk.check, GcrCheck::Decoded);
        EXPECT_EQ(disk.tracks, 35);
        ASSERT_EQ(disk.errors.size(), static_cast<size_t>(kD64Blocks));
        ASSERT_EQ(disk.bytes.size(), static_cast<size_t>(kD64Size));
        std::vector<SectorError> expected(kD64Blocks, SectorError::None);
        for (const Unreadable& where : test.unreadable) {
            const int first = where.sector < 0 ? 0 : where.sector;
            const int last = where.sector < 0 ? SectorsOnTrack(where.track) - 1 : where.sector;
            for (int sector = first; sector <= last; ++sector)
                expected[Block(where.track, sector)] = where.error;
        }
        int unreadable = 0;
        for (int block = 0; block < kD64Blocks; ++block) {
            EXPECT_EQ(viewer::SectorErrorText(disk.errors[block]),
                      viewer::SectorErrorText(expected[block]))
                << "block " << block;
            const auto sector = disk.bytes.begin() + block * kBlockSize;
            if (expected[block] == SectorError::None) {
                EXPECT_TRUE(std::equal(sector, sector + kBlockSize,
                                       written_->d64.begin() + block * kBlockSize))
                    << "block " << block;
            } else {
                ++unreadable;
                EXPECT_TRUE(
                    std::all_of(sector, sector + kBlockSize, [](uint8_t b) { return b == 0; }))
                    << "block " << block;
            }
        }
        EXPECT_EQ(disk.unreadable, unreadable);
    }
}

TEST_F(GcrImageTest, TracksBeyond35UpToTheLastWithItsSectors) {
    // Track 40 gets a copy of track 35 whose headers name track 40; tracks 36 to 39, 41 and
    // 42 have no data.
    std::vector<uint8_t> g64 = written_->g64;
    g64[9] = 84;  // the table reaches into the old speed zones, rewritten here
    for (int track = 36; track <= 42; ++track)
        SetLe32(g64, EntryAt(track), 0);
    const uint32_t offset = TrackOffset(g64, 35);
    const size_t length = g64[offset] | g64[offset + 1] << 8;
    std::vector<uint8_t> copy(g64.begin() + offset, g64.begin() + offset + 2 + length);
    const std::span<uint8_t> track = std::span(copy).subspan(2);
    for (int sector = 0; sector < 17; ++sector)
        WriteHeader(track, HeaderByte(track, 35, sector), 40, sector, '4', '2');
    SetLe32(g64, EntryAt(40), static_cast<uint32_t>(g64.size()));
    g64.insert(g64.end(), copy.begin(), copy.end());

    const GcrDisk disk = DecodeGcrImage(g64);
    EXPECT_EQ(disk.tracks, 40);
    ASSERT_EQ(disk.bytes.size(), static_cast<size_t>(kD64Size + 5 * 17 * kBlockSize));
    EXPECT_TRUE(std::equal(written_->d64.begin(), written_->d64.end(), disk.bytes.begin()));
    const size_t track35 = static_cast<size_t>(SectorOffset(35, 0));
    const size_t track40 = static_cast<size_t>(kD64Size + 4 * 17 * kBlockSize);
    EXPECT_TRUE(std::equal(disk.bytes.begin() + track40, disk.bytes.end(),
                           written_->d64.begin() + track35));
    for (size_t block = kD64Blocks; block < kD64Blocks + 4 * 17; ++block)
        EXPECT_EQ(disk.errors[block], SectorError::HeaderNotFound) << block;
    EXPECT_EQ(disk.unreadable, 4 * 17);
}

TEST_F(GcrImageTest, DuplicateSectorsFirstGoodCopyWins) {
    // Track 18's sector 3 header renamed sector 1: two copies of sector 1, the first in the
    // bit stream is the one of sector 1. Its data block damaged, the copy of sector 3 wins.
    std::vector<uint8_t> g64 = written_->g64;
    const std::span<uint8_t> track = TrackData(g64, 18);
    const size_t at = HeaderByte(track, 18, 3);
    ASSERT_LT(HeaderByte(track, 18, 1), at);
    WriteHeader(track, at, 18, 1, 'X', 'Y');
    const auto block = [&](const std::vector<uint8_t>& image, int sector) {
        const auto start = image.begin() + Block(18, sector) * kBlockSize;
        return std::vector<uint8_t>(start, start + kBlockSize);
    };

    GcrDisk disk = DecodeGcrImage(g64);
    EXPECT_EQ(disk.errors[Block(18, 1)], SectorError::None);
    EXPECT_EQ(block(disk.bytes, 1), block(written_->d64, 1));
    EXPECT_EQ(disk.errors[Block(18, 3)], SectorError::HeaderNotFound);
    EXPECT_EQ(disk.unreadable, 1);

    FlipCodeBit(track, DataBit(track, 18, 1) + 100, true);
    disk = DecodeGcrImage(g64);
    EXPECT_EQ(disk.errors[Block(18, 1)], SectorError::None);
    EXPECT_EQ(block(disk.bytes, 1), block(written_->d64, 3));
    EXPECT_EQ(disk.unreadable, 1);
}

TEST_F(GcrImageTest, TruncatedFiles) {
    // Sectors of tracks wholly in the file are read; those of tracks beyond it are not found.
    const std::vector<uint8_t>& whole = written_->g64;
    for (size_t size : {size_t{12}, size_t{13}, size_t{290}, size_t{295}, size_t{560}, size_t{600},
                        size_t{5000}, size_t{90000}, size_t{131000}, whole.size() - 1}) {
        SCOPED_TRACE(size);
        const std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(size));
        const GcrDisk disk = DecodeGcrImage(cut);
        if (size < 12 + 70 * 4) {
            EXPECT_EQ(disk.check, GcrCheck::BadTrackTable);
            continue;
        }
        ASSERT_EQ(disk.check, GcrCheck::Decoded);
        ASSERT_EQ(disk.errors.size(), static_cast<size_t>(kD64Blocks));
        for (int track = 1; track <= 35; ++track) {
            const uint32_t offset = TrackOffset(whole, track);
            const size_t end = offset + 2 + (whole[offset] | whole[offset + 1] << 8);
            if (end > size && offset + 2 <= size)
                continue;  // partly in the file
            for (int sector = 0; sector < SectorsOnTrack(track); ++sector)
                EXPECT_EQ(disk.errors[Block(track, sector)],
                          end <= size ? SectorError::None : SectorError::HeaderNotFound)
                    << track << "/" << sector;
        }
    }
}

TEST(GcrImage, FilesThatAreNoGcrImages) {
    const auto file = [](std::string text, size_t size) {
        text.resize(size, '\0');
        return std::vector<uint8_t>(text.begin(), text.end());
    };
    std::vector<uint8_t> noEntries = file("GCR-1541", 12);
    std::vector<uint8_t> tableBeyond = file("GCR-1541", 12 + 4 * 83);
    tableBeyond[9] = 84;
    std::vector<uint8_t> emptyTable = file("GCR-1571", 12 + 4 * 168);
    emptyTable[9] = 168;
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        GcrCheck check;
    } cases[] = {
        {"empty", {}, GcrCheck::TooSmall},
        {"header cut", file("GCR-1541", 11), GcrCheck::TooSmall},
        {"D64 bytes", std::vector<uint8_t>(kD64Size, 0), GcrCheck::BadSignature},
        {"other drive", file("GCR-1581", 700), GcrCheck::BadSignature},
        {"lower case", file("gcr-1541", 700), GcrCheck::BadSignature},
        {"no track entries", noEntries, GcrCheck::BadTrackTable},
        {"table beyond the file", tableBeyond, GcrCheck::BadTrackTable},
        {"no tracks", emptyTable, GcrCheck::Decoded},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const GcrDisk disk = DecodeGcrImage(test.bytes);
        EXPECT_EQ(disk.check, test.check);
        if (test.check != GcrCheck::Decoded) {
            EXPECT_TRUE(disk.bytes.empty());
            EXPECT_TRUE(disk.errors.empty());
        }
    }
    const GcrDisk noTracks = DecodeGcrImage(emptyTable);
    EXPECT_TRUE(noTracks.doubleSided);
    EXPECT_EQ(noTracks.bytes, std::vector<uint8_t>(kD71Size, 0));
    EXPECT_EQ(noTracks.unreadable, kD71Size / kBlockSize);
    EXPECT_EQ(noTracks.errors[0], SectorError::HeaderNotFound);
}

// Real G64 and G71 files: every sector of them reads.
TEST(GcrImage, RealFiles) {
    const std::filesystem::path folder =
        std::filesystem::path(VARNELLO_CORPUS_DIR).parent_path() / "corpus-formats";
    const struct {
        const char* name;
        bool doubleSided;
        const char* diskName;
    } files[] = {
        {"libsidplayfp_VICE-testprogs__scan35.g64", false, "SCANNER"},
        {"libsidplayfp_VICE-testprogs__skew.g64", false, "SKEW"},
        {"libsidplayfp_VICE-testprogs__scan35.g71", true, "SCANNER"},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        const std::filesystem::path path = folder / file.name;
        if (!std::filesystem::exists(path))
            GTEST_SKIP() << path << " is missing";
        const GcrDisk disk = DecodeGcrImage(ReadBytes(path.string()));
        ASSERT_EQ(disk.check, GcrCheck::Decoded);
        EXPECT_EQ(disk.doubleSided, file.doubleSided);
        EXPECT_EQ(disk.tracks, file.doubleSided ? 70 : 35);
        EXPECT_EQ(disk.bytes.size(), static_cast<size_t>(file.doubleSided ? kD71Size : kD64Size));
        EXPECT_EQ(disk.unreadable, 0);
        // The header block links to the first directory block and carries the disk's name;
        // a 1571 disk's side 2 block map starts track 53.
        EXPECT_EQ(disk.bytes[kHeaderOffset], kDirectoryTrack);
        EXPECT_EQ(disk.bytes[kHeaderOffset + 1], 1);
        const std::string name(
            disk.bytes.begin() + kHeaderOffset + 0x90,
            disk.bytes.begin() + kHeaderOffset + 0x90 + std::strlen(file.diskName));
        EXPECT_EQ(name, file.diskName);
        EXPECT_EQ(disk.bytes[kHeaderOffset + 3], file.doubleSided ? 0x80 : 0x00);
        if (file.doubleSided) {
            EXPECT_EQ(disk.bytes[kSide2MapOffset], 0xFF);
        }
    }
}

}  // namespace
}  // namespace varnello::disk
