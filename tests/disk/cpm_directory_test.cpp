// The CP/M directories of 1581 and 1571 disks: the corpus's CP/M 3 system disk against what
// cbmconvert extracts from it, 1571 disks cbmconvert writes, a hand-built directory for extents,
// user areas and deleted entries, and damaged directories.
#include "disk/cpm_directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>

#include "disk/directory.h"
#include "disk/geometry.h"
#include "disk/open_image.h"
#include "support/cli_runner.h"
#include "support/image_builder.h"

namespace varnello::disk {
namespace {

using test::ProcessResult;
using test::RunProcess;
using test::TempFolder;

constexpr const char* kCbmconvert = VARNELLO_CBMCONVERT;  // empty when it was not found

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string CorpusCpmDisk() {
    return (std::filesystem::path(VARNELLO_CORPUS_DIR).parent_path() /
            "corpus-formats/libsidplayfp_VICE-testprogs__cpm3.d81")
        .string();
}

// cbmconvert names a file NAME.EXT.prg, and a name met again (in another user area)
// NAME.EXT~0.prg, NAME.EXT~1.prg, ...
std::map<std::string, std::vector<uint8_t>> ExtractedByCbmconvert(const std::string& image) {
    const std::string folder = TempFolder();
    const ProcessResult run = RunProcess(kCbmconvert, {"-N", "-m", "-v0", image}, folder);
    EXPECT_EQ(run.status, 0) << run.err;
    std::map<std::string, std::vector<uint8_t>> files;
    for (const auto& item : std::filesystem::directory_iterator(folder))
        files[item.path().filename().string()] = ReadBytes(item.path().string());
    return files;
}

std::string CbmconvertName(const std::string& name, int seen) {
    return seen == 0 ? name + ".prg" : name + "~" + std::to_string(seen - 1) + ".prg";
}

// Every file as cbmconvert extracts it, which leaves out the ^Z padding at the end of the last
// record: our bytes are its bytes and then nothing but ^Z, records * 128 of them in all.
void ExpectSameFiles(const std::string& image, CpmFormat format) {
    const std::vector<uint8_t> bytes = ReadBytes(image);
    const CpmDirectory dir = ReadCpmDirectory(format, [&](int offset) {
        return std::span<const uint8_t>(bytes).subspan(static_cast<size_t>(offset), 256);
    });
    const std::map<std::string, std::vector<uint8_t>> extracted = ExtractedByCbmconvert(image);
    ASSERT_EQ(dir.files.size(), extracted.size());
    std::map<std::string, int> seen;
    for (const CpmFile& file : dir.files) {
        const std::string name = CbmconvertName(CpmFileName(file), seen[CpmFileName(file)]++);
        SCOPED_TRACE(name);
        const auto theirs = extracted.find(name);
        ASSERT_NE(theirs, extracted.end());
        const std::vector<uint8_t> ours = ReadCpmFile(file, bytes);
        EXPECT_EQ(ours.size(), file.Bytes());
        EXPECT_EQ(file.badBlocks, 0);
        ASSERT_LE(theirs->second.size(), ours.size());
        EXPECT_TRUE(std::equal(theirs->second.begin(), theirs->second.end(), ours.begin()));
        EXPECT_TRUE(std::all_of(ours.begin() + static_cast<long>(theirs->second.size()), ours.end(),
                                [](uint8_t byte) { return byte == 0x1A; }));
    }
}

TEST(CpmDirectoryTest, CorpusSystemDiskHasTheFilesCbmconvertExtracts) {
    if (!std::filesystem::exists(CorpusCpmDisk()))
        GTEST_SKIP() << "no corpus-formats folder";
    if (std::string(kCbmconvert).empty())
        GTEST_SKIP() << "cbmconvert not installed";
    ExpectSameFiles(CorpusCpmDisk(), CpmFormat::C1581);
}

TEST(CpmDirectoryTest, CorpusSystemDiskListsItsEntriesThroughTheCbmDirectory) {
    if (!std::filesystem::exists(CorpusCpmDisk()))
        GTEST_SKIP() << "no corpus-formats folder";
    DiskImage image;
    image.format = ImageFormat::D81;
    image.bytes = ReadBytes(CorpusCpmDisk());
    image.size = image.bytes.size();
    image.loaded = true;
    const Directory dir = ReadDirectory(image);
    EXPECT_TRUE(dir.cpmDisk);
    ASSERT_EQ(dir.entries.size(), 72u);
    struct Row {
        size_t index;
        const char* name;
        int user;
        int records;
        std::vector<int> blocks;
    };
    const Row rows[] = {
        {0, "CPM+.SYS", 0, 196, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
        {1, "CCP.COM", 0, 25, {15, 16}},
        {30, "CPM3.LIB", 1, 32, {165, 166}},
    };
    for (const Row& row : rows) {
        const DirectoryEntry& entry = dir.entries[row.index];
        ASSERT_TRUE(entry.stored && entry.stored->cpm);
        const CpmFile& file = *entry.stored->cpm;
        EXPECT_EQ(entry.stored->hostName, row.name);
        EXPECT_EQ(file.user, row.user);
        EXPECT_EQ(file.records, row.records);
        EXPECT_EQ(file.blocks, row.blocks);
        EXPECT_EQ(entry.stored->type, 0x81);
        EXPECT_EQ(entry.offset, file.entryOffset + 1);
    }
}

// A 1571 disk is GCR with 256-byte sectors, skewed on each track; cbmconvert writes one.
TEST(CpmDirectoryTest, Disk1571WrittenByCbmconvertReadsBack) {
    if (std::string(kCbmconvert).empty())
        GTEST_SKIP() << "cbmconvert not installed";
    const std::string folder = TempFolder();
    // Sizes that end inside a record, on a record, and fill many extents across track 18.
    const std::vector<std::pair<std::string, size_t>> files = {
        {"NOTES.TXT", 300}, {"EXACT.BIN", 1024}, {"LARGE.DAT", 140000}};
    std::vector<std::string> args = {"-v0", "-M7", folder + "/cpm.d71", "-n"};
    for (size_t i = 0; i < files.size(); ++i) {
        std::vector<uint8_t> bytes(files[i].second);
        for (size_t at = 0; at < bytes.size(); ++at)
            bytes[at] = static_cast<uint8_t>((at * 7 + i * 31 + at / 256) % 251);
        std::ofstream(folder + "/" + files[i].first, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        args.push_back(files[i].first);
    }
    const ProcessResult made = RunProcess(kCbmconvert, args, folder);
    ASSERT_EQ(made.status, 0) << made.err;
    ExpectSameFiles(folder + "/cpm.d71", CpmFormat::C1571);
    const std::vector<uint8_t> image = ReadBytes(folder + "/cpm.d71");
    const CpmDirectory dir = ReadCpmDirectory(CpmFormat::C1571, [&](int offset) {
        return std::span<const uint8_t>(image).subspan(static_cast<size_t>(offset), 256);
    });
    ASSERT_EQ(dir.files.size(), 3u);
    EXPECT_EQ(dir.files[2].records, (140000 + 127) / 128);
    EXPECT_EQ(dir.files[2].blocks.size(), (140000u + 1023) / 1024);
}

// A 1581 image with a CP/M directory written entry by entry.
class Cpm1581Disk {
  public:
    Cpm1581Disk() : bytes_(kD81Size, 0xE5) {}

    // An entry at directory slot `slot`; blocks of two bytes.
    void Entry(int slot, uint8_t user, const char (&name)[12], int extent, int records,
               std::vector<int> blocks, uint8_t attributes = 0) {
        uint8_t* entry = &bytes_[static_cast<size_t>(slot) * 32];
        std::fill_n(entry, 32, 0);
        entry[0] = user;
        std::copy_n(name, 11, entry + 1);
        for (int bit = 0; bit < 3; ++bit) {
            if (attributes & (1 << bit))
                entry[9 + bit] |= 0x80;
        }
        entry[12] = static_cast<uint8_t>(extent & 0x1F);
        entry[14] = static_cast<uint8_t>(extent >> 5);
        entry[15] = static_cast<uint8_t>(records);
        for (size_t i = 0; i < blocks.size(); ++i) {
            entry[16 + 2 * i] = static_cast<uint8_t>(blocks[i] & 0xFF);
            entry[17 + 2 * i] = static_cast<uint8_t>(blocks[i] >> 8);
        }
    }
    // Fills a block with its own number, so that a file's bytes show where they came from.
    void MarkBlock(int block) {
        for (int i = 0; i < 8; ++i) {
            const int offset = *CpmSectorOffset(CpmFormat::C1581, block * 8 + i);
            std::fill_n(bytes_.begin() + offset, 256, static_cast<uint8_t>(block));
        }
    }
    std::vector<uint8_t>& bytes() { return bytes_; }
    CpmDirectory Read() const {
        return ReadCpmDirectory(CpmFormat::C1581, [this](int offset) {
            return std::span<const uint8_t>(bytes_).subspan(static_cast<size_t>(offset), 256);
        });
    }

  private:
    std::vector<uint8_t> bytes_;
};

TEST(CpmDirectoryTest, ExtentsMergeByUserAndNameInExtentOrder) {
    Cpm1581Disk disk;
    // The second extent of BIG.DAT stands before its first; a deleted entry and a disk label
    // (user 0x20) between them; the same name again in user area 5.
    disk.Entry(0, 0, "BIG     DAT", 1, 3, {20});
    disk.bytes()[32] = 0xE5;  // slot 1: deleted
    disk.Entry(2, 0x20, "LABEL      ", 0, 0, {});
    disk.Entry(3, 0, "BIG     DAT", 0, 128, {10, 11, 12, 13, 14, 15, 16, 17}, 0b101);
    disk.Entry(4, 5, "BIG     DAT", 0, 1, {30});
    disk.Entry(5, 0, "NOTYPE     ", 0, 0, {});
    disk.Entry(6, 0, "BIG     DA ", 0, 2, {31});
    for (const int block : {10, 11, 12, 13, 14, 15, 16, 17, 20, 30, 31})
        disk.MarkBlock(block);
    const CpmDirectory dir = disk.Read();
    ASSERT_EQ(dir.files.size(), 4u);

    const CpmFile& big = dir.files[0];
    EXPECT_EQ(CpmFileName(big), "BIG.DAT");
    EXPECT_EQ(big.user, 0);
    EXPECT_EQ(big.records, 131);
    EXPECT_EQ(big.blocks, (std::vector<int>{10, 11, 12, 13, 14, 15, 16, 17, 20}));
    // The first extent's attributes and entry: read-only and archived, not system.
    EXPECT_TRUE(big.readOnly);
    EXPECT_FALSE(big.system);
    EXPECT_TRUE(big.archived);
    EXPECT_EQ(big.entryOffset, 3 * 32);
    const std::vector<uint8_t> bytes = ReadCpmFile(big, disk.bytes());
    ASSERT_EQ(bytes.size(), 131u * 128);
    EXPECT_EQ(bytes[0], 10);
    EXPECT_EQ(bytes[8 * 2048 - 1], 17);
    EXPECT_EQ(bytes.back(), 20);

    EXPECT_EQ(dir.files[1].user, 5);
    EXPECT_EQ(ReadCpmFile(dir.files[1], disk.bytes()), std::vector<uint8_t>(128, 30));
    EXPECT_EQ(CpmFileName(dir.files[2]), "NOTYPE");
    EXPECT_TRUE(ReadCpmFile(dir.files[2], disk.bytes()).empty());
    EXPECT_EQ(CpmFileName(dir.files[3]), "BIG.DA");
}

// The 1581's CP/M blocks run in the image's order, around the CBM header, block maps and
// directory on the first half of track 40.
TEST(CpmDirectoryTest, Blocks1581SkipTheCbmHeaderTrack) {
    EXPECT_EQ(CpmSectorOffset(CpmFormat::C1581, 0), 0);
    EXPECT_EQ(CpmSectorOffset(CpmFormat::C1581, 39 * 40 - 1), SectorOffset(Layout::C1581, 39, 39));
    EXPECT_EQ(CpmSectorOffset(CpmFormat::C1581, 39 * 40), SectorOffset(Layout::C1581, 40, 20));
    EXPECT_EQ(CpmSectorOffset(CpmFormat::C1581, 3179), SectorOffset(Layout::C1581, 80, 39));
    EXPECT_EQ(CpmSectorOffset(CpmFormat::C1581, 3180), std::nullopt);
    // 1571: the boot sectors, then the directory from track 1 sector 10, skewed by 5.
    EXPECT_EQ(CpmSectorOffset(CpmFormat::C1571, 0), SectorOffset(Layout::C1571, 1, 10));
    EXPECT_EQ(CpmSectorOffset(CpmFormat::C1571, 1), SectorOffset(Layout::C1571, 1, 15));
    EXPECT_EQ(CpmSectorOffset(CpmFormat::C1571, 19), SectorOffset(Layout::C1571, 2, 0));
    EXPECT_EQ(CpmSectorOffset(CpmFormat::C1571, -1), std::nullopt);
}

TEST(CpmDirectoryTest, BlockPastTheDiskEndsTheFileThere) {
    Cpm1581Disk disk;
    disk.Entry(0, 0, "CUT     TXT", 0, 48, {5, 400, 6});  // 397 blocks: 400 is not on the disk
    disk.Entry(1, 0, "DIR     TXT", 0, 16, {1});          // inside the directory
    disk.MarkBlock(5);
    disk.MarkBlock(6);
    const CpmDirectory dir = disk.Read();
    ASSERT_EQ(dir.files.size(), 2u);
    EXPECT_EQ(dir.files[0].badBlocks, 1);
    EXPECT_EQ(dir.files[0].records, 48);
    EXPECT_EQ(ReadCpmFile(dir.files[0], disk.bytes()), std::vector<uint8_t>(2048, 5));
    EXPECT_EQ(dir.files[1].badBlocks, 1);
    EXPECT_TRUE(ReadCpmFile(dir.files[1], disk.bytes()).empty());
}

TEST(CpmDirectoryTest, GarbageAndShortImagesNeverReadOutside) {
    std::mt19937 random(1581);
    for (const CpmFormat format : {CpmFormat::C1581, CpmFormat::C1571}) {
        for (const size_t size : {size_t{0}, size_t{3000}, size_t{kD71Size}, size_t{kD81Size}}) {
            std::vector<uint8_t> image(size);
            for (uint8_t& byte : image)
                byte = static_cast<uint8_t>(random() & 0x8F);  // users 0-15 and high bits
            const SectorReader read = [&](int offset) -> std::span<const uint8_t> {
                if (static_cast<size_t>(offset) + 256 > image.size())
                    return {};
                return std::span<const uint8_t>(image).subspan(static_cast<size_t>(offset), 256);
            };
            const CpmDirectory dir = ReadCpmDirectory(format, read);
            EXPECT_LE(dir.files.size(), static_cast<size_t>(CpmGeometryOf(format).entries()));
            for (const CpmFile& file : dir.files)
                EXPECT_LE(ReadCpmFile(file, image).size(), file.Bytes());
        }
    }
}

}  // namespace
}  // namespace varnello::disk
