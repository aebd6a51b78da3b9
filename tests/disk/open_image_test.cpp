// The checks of an image file as values, and reading an image whole or block by block.
#include "disk/open_image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "disk/directory.h"
#include "disk/file_blocks.h"
#include "disk/file_chain.h"
#include "disk/geometry.h"
#include "support/image_builder.h"

namespace varnello::disk {
namespace {

using test::ImageBuilder;

using test::WriteFile;

// Reads from memory and remembers which bytes were asked for; `failAt` makes reads that reach
// it fail, as when the file shrank.
class CountingReader : public platform::ImageReader {
  public:
    explicit CountingReader(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

    std::optional<uint64_t> RegularFileSize(const std::string&) const override {
        return bytes_.size();
    }
    bool Read(const std::string&, uint64_t offset, std::span<uint8_t> out) const override {
        ++reads;
        for (uint64_t at = offset; at < offset + out.size(); at += kBlockSize)
            blocksRead.insert(static_cast<int>(at / kBlockSize));
        if (offset + out.size() > bytes_.size() || offset + out.size() > failAt)
            return false;
        std::copy_n(bytes_.begin() + static_cast<ptrdiff_t>(offset), out.size(), out.begin());
        return true;
    }

    uint64_t failAt = UINT64_MAX;
    mutable int reads = 0;
    mutable std::set<int> blocksRead;

  private:
    std::vector<uint8_t> bytes_;
};

// An X64 file of a D64 image: the 64-byte header, then the image.
std::vector<uint8_t> X64Of(const std::vector<uint8_t>& d64) {
    std::vector<uint8_t> x64 = {0x43, 0x15, 0x41, 0x64, 0x01, 0x02, 0x01, 35};
    x64.resize(64, 0);
    x64.insert(x64.end(), d64.begin(), d64.end());
    return x64;
}

TEST(CheckImageFileTest, OutcomesWithTheSizes) {
    std::vector<uint8_t> d64 = ImageBuilder::D64().bytes();
    std::vector<uint8_t> odd = d64;
    odd.resize(175531);
    const std::string folder = test::TempFolder() + "/folder.d64";
    std::filesystem::create_directories(folder);
    const struct {
        std::string path;
        FileCheck check;
        uint64_t size;
        bool doubtful;
        uint64_t expected;
    } cases[] = {
        {"/nonexistent/x.txt", FileCheck::NotImageName, 0, false, 0},
        {"/nonexistent/x.d64", FileCheck::CannotOpen, 0, false, 0},
        {folder, FileCheck::CannotOpen, 0, false, 0},
        {WriteFile("small.d64", std::vector<uint8_t>(91393)), FileCheck::TooSmall, 91393, false, 0},
        {WriteFile("ok.D64", d64), FileCheck::Accepted, 174848, false, 174848},
        {WriteFile("odd.d64", odd), FileCheck::Accepted, 175531, true, 174848},
        {WriteFile("odd.d71", odd), FileCheck::Accepted, 175531, true, 349696},
        {WriteFile("ok.x64", X64Of(d64)), FileCheck::Accepted, 174912, false, 174912},
        // With error bytes too an X64 is sound; another size is doubtful.
        {WriteFile("errors.x64", X64Of(odd)), FileCheck::Accepted, 175595, false, 174912},
        {WriteFile("odd.x64", X64Of(std::vector<uint8_t>(175000))), FileCheck::Accepted, 175064,
         true, 174912},
        {WriteFile("plain.x64", std::vector<uint8_t>(174912)), FileCheck::BadSignature, 174912,
         false, 0},
        {WriteFile("small.x64", std::vector<uint8_t>(91457)), FileCheck::TooSmall, 91457, false, 0},
        {"/nonexistent/x.P64", FileCheck::FormatNotRead, 0, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const ImageFile file = CheckImageFile(c.path, platform::FileSystemImages());
        EXPECT_EQ(file.check, c.check);
        EXPECT_EQ(file.size, c.size);
        EXPECT_EQ(file.sizeDoubtful, c.doubtful);
        if (c.check == FileCheck::Accepted) {
            EXPECT_EQ(file.expectedSize, c.expected);
        }
    }
}

TEST(LoadImageTest, ReadsNoMoreThanAD71ImageWithErrorBytesAndKeepsTheRealSize) {
    std::vector<uint8_t> bytes = ImageBuilder::D71().bytes();
    bytes.resize(kD71Size + 5000, 0xEE);
    const CountingReader reader(bytes);
    DiskImage image;
    ASSERT_EQ(LoadImage("x.d71", ImageFormat::D71, bytes.size(), reader, image).load, Load::Loaded);
    EXPECT_EQ(image.size, bytes.size());
    EXPECT_EQ(image.bytes.size(), static_cast<size_t>(kD71Size + kD71Size / kBlockSize));
    EXPECT_EQ(*reader.blocksRead.rbegin(), (kD71Size + kD71Size / kBlockSize) / kBlockSize);

    CountingReader shrunk(bytes);
    shrunk.failAt = 1000;
    EXPECT_EQ(LoadImage("x.d71", ImageFormat::D71, bytes.size(), shrunk, image).load,
              Load::Unreadable);
    EXPECT_FALSE(image.loaded);
    EXPECT_TRUE(image.bytes.empty());
}

TEST(LoadImageTest, ErrorBytesOfTheDrivesReadErrorsMakeBlocksUnreadable) {
    // A file on 17/0, 17/1, 17/2; the error byte of 17/1 varies.
    const struct {
        uint8_t code;
        SectorError error;
    } cases[] = {
        {0x00, SectorError::None},    {0x01, SectorError::None},    {0x02, SectorError::Error20},
        {0x03, SectorError::Error21}, {0x04, SectorError::Error22}, {0x05, SectorError::Error23},
        {0x06, SectorError::None},    {0x07, SectorError::None},    {0x08, SectorError::None},
        {0x09, SectorError::Error27}, {0x0A, SectorError::None},    {0x0B, SectorError::Error29},
        {0x0F, SectorError::Error74}, {0x10, SectorError::None},    {0xFF, SectorError::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.code));
        ImageBuilder disk = ImageBuilder::D64();
        disk.WriteChain({{17, 0}, {17, 1}, {17, 2}}, std::vector<uint8_t>(600, 0x41));
        disk.SetEntry(1, 0, {.first = {17, 0}, .name = "FILE", .blocks = 3});
        std::vector<uint8_t> bytes = disk.bytes();
        bytes.resize(kD64Size + kD64Size / kBlockSize, 0x01);
        bytes[kD64Size + SectorOffset(17, 1) / kBlockSize] = c.code;
        bytes[kD64Size + SectorOffset(18, 1) / kBlockSize] = c.code;  // the directory's block
        DiskImage image;
        ASSERT_EQ(
            LoadImage("x.d64", ImageFormat::D64, bytes.size(), CountingReader(bytes), image).load,
            Load::Loaded);
        EXPECT_EQ(image.BlockError(SectorOffset(17, 1)), c.error);
        EXPECT_EQ(image.BlockError(SectorOffset(17, 0)), SectorError::None);

        FileData file;
        const ChainRead read = ReadFileChain(image, 17, 0, file);
        if (c.error == SectorError::None) {
            EXPECT_EQ(read.end, ChainEnd::LastBlock);
            EXPECT_EQ(read.length, 600);
        } else {
            EXPECT_EQ(read.end, ChainEnd::Unreadable);
            EXPECT_EQ(read.length, 254);
            EXPECT_EQ(read.track, 17);
            EXPECT_EQ(read.sector, 1);
            EXPECT_EQ(read.error, c.error);
        }
        // The directory is listed whatever its blocks' error bytes say, as `ls` lists it, and
        // only a GCR image counts unreadable blocks when opened.
        const Directory dir = ReadDirectory(image);
        ASSERT_EQ(dir.entries.size(), 1u);
        EXPECT_EQ(dir.unreadableBlocks, 0);
    }
}

// An X64's blocks start after its header, in the window and in `ls` alike; its D64's error
// bytes count as a D64's.
TEST(LoadImageTest, X64IsTheD64BehindItsHeader) {
    ImageBuilder disk = ImageBuilder::D64("BEHIND");
    disk.WriteChain({{17, 0}, {17, 1}}, std::vector<uint8_t>(300, 0x41));
    disk.SetEntry(1, 0, {.first = {17, 0}, .name = "FILE", .blocks = 2});
    std::vector<uint8_t> d64 = disk.bytes();
    d64.resize(kD64Size + kD64Size / kBlockSize, 0x01);
    d64[kD64Size + SectorOffset(17, 1) / kBlockSize] = 0x05;
    const std::vector<uint8_t> x64 = X64Of(d64);
    const CountingReader reader(x64);
    EXPECT_EQ(ReadHeaderLink("x.x64", ImageFormat::X64, reader), HeaderLink::Right);

    DiskImage image;
    ASSERT_EQ(LoadImage("x.x64", ImageFormat::X64, x64.size(), reader, image).load, Load::Loaded);
    EXPECT_EQ(image.size, x64.size());
    EXPECT_TRUE(image.bytes == d64);
    EXPECT_EQ(image.BlockError(SectorOffset(17, 1)), SectorError::Error23);
    EXPECT_EQ(image.BlockError(SectorOffset(17, 0)), SectorError::None);

    const Directory whole = ReadDirectory(image);
    const Directory blocks =
        ReadDirectory(FileBlocks(reader, "x.x64", x64.size(), ImageFormat::X64));
    ASSERT_EQ(whole.entries.size(), 1u);
    ASSERT_EQ(blocks.entries.size(), 1u);
    EXPECT_EQ(blocks.diskName, whole.diskName);
    EXPECT_EQ(blocks.blocksFree, whole.blocksFree);
    EXPECT_EQ(blocks.entries[0].name, whole.entries[0].name);
    EXPECT_EQ(blocks.entries[0].blocks, 2);
}

TEST(FileBlocksTest, DirectoryReadsOnlyTheBlocksItNeedsAndMatchesTheWholeImage) {
    ImageBuilder disk = ImageBuilder::D71("SIDES");
    disk.WriteChain({{17, 4}}, test::Bytes("\x01\x08rest"));
    disk.SetEntry(1, 0, {.first = {17, 4}, .name = "PROG"});
    disk.WriteChain({{40, 2}}, test::Bytes("text"));
    disk.SetEntry(1, 1, {.type = 0x81, .first = {40, 2}, .name = "TEXT"});
    const CountingReader reader(disk.bytes());
    const FileBlocks blocks(reader, "x.d71", disk.bytes().size());
    const Directory lazy = ReadDirectory(blocks);
    const Directory whole = ReadDirectory(disk.Image());

    EXPECT_FALSE(blocks.failed());
    ASSERT_EQ(lazy.entries.size(), 2u);
    EXPECT_EQ(lazy.entries[0].loadAddress, 0x0801);
    EXPECT_EQ(lazy.blocksFree, whole.blocksFree);
    EXPECT_EQ(lazy.diskName, whole.diskName);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(lazy.entries[i].loadAddress, whole.entries[i].loadAddress);
        EXPECT_EQ(lazy.entries[i].name, whole.entries[i].name);
    }
    // The directory track, the block map of side two, and the program's first block.
    std::set<int> expected;
    for (int sector = 0; sector < 19; ++sector)
        expected.insert(SectorOffset(18, sector) / kBlockSize);
    expected.insert(kSide2MapOffset / kBlockSize);
    expected.insert(SectorOffset(17, 4) / kBlockSize);
    EXPECT_EQ(reader.blocksRead, expected);
    EXPECT_EQ(reader.reads, 3);
}

TEST(FileBlocksTest, AFileThatShrankIsAFailureNotOtherBytes) {
    ImageBuilder disk = ImageBuilder::D64("GONE");
    disk.WriteChain({{19, 4}}, test::Bytes("\x01\x08rest"));
    disk.SetEntry(1, 0, {.first = {19, 4}, .name = "PROG"});
    CountingReader reader(disk.bytes());
    reader.failAt = SectorOffset(19, 4) + 1;  // the directory reads, the program's block not
    const FileBlocks blocks(reader, "x.d64", disk.bytes().size());
    const Directory dir = ReadDirectory(blocks);
    EXPECT_TRUE(blocks.failed());
    EXPECT_EQ(blocks.Byte(SectorOffset(19, 4) + 2), 0);
    EXPECT_FALSE(dir.entries.at(0).loadAddress);
}

}  // namespace
}  // namespace varnello::disk
