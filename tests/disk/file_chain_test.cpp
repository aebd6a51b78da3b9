#include "disk/file_chain.h"

#include <gtest/gtest.h>

#include <numeric>

#include "support/image_builder.h"

namespace varnello::disk {
namespace {

using test::Block;
using test::ImageBuilder;

std::vector<uint8_t> Pattern(size_t size) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(i * 7 + i / 254);
    return bytes;
}

struct Read {
    int length;
    ChainEnd end;
    FileData file;
};

Read ReadChain(const ImageBuilder& disk, Block first) {
    Read read{0, ChainEnd::LastBlock, {}};
    const ChainRead chain = ReadFileChain(disk.Image(), first.track, first.sector, read.file);
    read.length = chain.length;
    read.end = chain.end;
    EXPECT_EQ(read.file.length, read.length);
    return read;
}

TEST(ReadFileChainTest, LengthFromTheLastBlocksLink) {
    const struct {
        int lastSectorByte;
        int blocks;
        int length;
    } cases[] = {{0xFF, 1, 254}, {0x2A, 3, 549}, {1, 1, 0}, {0, 1, -1}, {2, 2, 255}};
    for (const auto& c : cases) {
        ImageBuilder disk = ImageBuilder::D64();
        std::vector<Block> blocks;
        for (int i = 0; i < c.blocks; ++i)
            blocks.push_back({17, i * 3});
        disk.WriteChain(blocks, Pattern(254 * c.blocks));
        disk.SetLink(blocks.back(), 0, c.lastSectorByte);
        const Read read = ReadChain(disk, blocks.front());
        EXPECT_EQ(read.length, c.length) << c.blocks << " blocks, last byte " << c.lastSectorByte;
        EXPECT_EQ(read.end, ChainEnd::LastBlock);
        EXPECT_TRUE(std::equal(read.file.bytes.begin(), read.file.bytes.begin() + 254 * c.blocks,
                               Pattern(254 * c.blocks).begin()));
    }
}

TEST(ReadFileChainTest, LoopStopsWithTheDuplicateEnd) {
    ImageBuilder disk = ImageBuilder::D64();
    disk.WriteChain({{17, 0}, {17, 5}}, Pattern(508));
    disk.SetLink({17, 5}, 17, 0);
    const Read read = ReadChain(disk, {17, 0});
    EXPECT_EQ(read.end, ChainEnd::RepeatedBlock);
    EXPECT_EQ(read.length, 508 + 0 - 255);
}

TEST(ReadFileChainTest, TrackZeroAliasIsTheSameBlock) {
    // Track 0 addresses the blocks of track 1; the visited test compares offsets.
    ImageBuilder disk = ImageBuilder::D64();
    disk.WriteChain({{1, 3}, {17, 0}}, Pattern(508));
    disk.SetLink({17, 0}, 0, 3);  // track byte 0 ends the chain normally
    EXPECT_EQ(ReadChain(disk, {1, 3}).length, 254 + 2);
    disk.SetLink({1, 3}, 1, 3);
    EXPECT_EQ(ReadChain(disk, {0, 3}).end, ChainEnd::RepeatedBlock);
}

TEST(ReadFileChainTest, InvalidLinksStopWithTheInvalidEnd) {
    const struct {
        Block link;
        int length;
    } cases[] = {
        {{5, 21}, 254 + 21 - 255},  // no such sector
        {{71, 0}, 254 + 0 - 255},   // no such track
        {{40, 2}, 254 + 2 - 255},   // exists on a D71, beyond the end of this D64
    };
    for (const auto& c : cases) {
        ImageBuilder disk = ImageBuilder::D64();
        disk.WriteChain({{17, 0}}, Pattern(254));
        disk.SetLink({17, 0}, c.link.track, c.link.sector);
        const Read read = ReadChain(disk, {17, 0});
        EXPECT_EQ(read.end, ChainEnd::BadLink);
        EXPECT_EQ(read.length, c.length);
    }
}

TEST(ReadFileChainTest, ChainLongerThanTheBufferGrowsIt) {
    ImageBuilder disk = ImageBuilder::D71();
    std::vector<Block> blocks;
    for (int track = 1; track <= 70 && blocks.size() < 1000; ++track) {
        if (track == 18 || track == 53)
            continue;
        for (int sector = 0; sector < 17; ++sector)
            blocks.push_back({track, sector});
    }
    blocks.resize(1000);
    const std::vector<uint8_t> data = Pattern(254 * 1000);
    disk.WriteChain(blocks, data);
    const Read read = ReadChain(disk, blocks.front());
    EXPECT_EQ(read.end, ChainEnd::LastBlock);
    EXPECT_EQ(read.length, 254 * 1000);
    ASSERT_GE(read.file.bytes.size(), data.size());
    EXPECT_TRUE(std::equal(data.begin(), data.end(), read.file.bytes.begin()));
}

TEST(WalkChainTest, ReportsHowAndWhereTheWalkEnded) {
    // 17/0 -> 17/5 -> the link under test; rules as the directory's on track 17 from sector 3
    // where asked.
    const struct {
        const char* what;
        Block link;
        bool directoryRules;
        ChainEnd end;
        int blocks;
        Block at;
    } cases[] = {
        {"last block", {0, 0x42}, false, ChainEnd::LastBlock, 2, {0, 0x42}},
        {"no such sector", {17, 21}, false, ChainEnd::BadLink, 2, {17, 21}},
        {"loop", {17, 0}, false, ChainEnd::RepeatedBlock, 2, {17, 0}},
        {"undecoded block", {17, 9}, false, ChainEnd::Unreadable, 2, {17, 9}},
        {"undecoded block, read by the directory",
         {17, 9},
         true,
         ChainEnd::LastBlock,
         3,
         {0, 0xFF}},
        {"off the directory track", {19, 0}, true, ChainEnd::LastBlock, 2, {19, 0}},
        {"below the first directory sector", {17, 2}, true, ChainEnd::LastBlock, 2, {17, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ImageBuilder disk = ImageBuilder::D64();
        disk.WriteChain({{17, 0}, {17, 5}}, Pattern(508));
        disk.SetLink({17, 5}, c.link.track, c.link.sector);
        disk.WriteChain({{17, 9}}, Pattern(254));
        disk.WriteChain({{19, 0}}, Pattern(254));
        disk.WriteChain({{17, 2}}, Pattern(254));
        DiskImage image = disk.Image();
        image.errors.assign(image.bytes.size() / kBlockSize, SectorError::None);
        image.errors[static_cast<size_t>(SectorOffset(17, 9) / kBlockSize)] =
            SectorError::DataChecksum;
        const ChainRules rules =
            c.directoryRules
                ? ChainRules{.readUnreadable = true, .onlyTrack = 17, .lowestSector = 3}
                : ChainRules{};
        VisitedBlocks visited;
        std::vector<int> read;
        const ChainStop stop =
            WalkChain(image, Layout::C1571, 17, 0, visited, rules,
                      [&](const ChainBlock& block) { read.push_back(block.offset); });
        EXPECT_EQ(stop.end, c.end);
        EXPECT_EQ(stop.blocks, c.blocks);
        EXPECT_EQ(static_cast<int>(read.size()), c.blocks);
        EXPECT_EQ(stop.track, c.at.track);
        EXPECT_EQ(stop.sector, c.at.sector);
        EXPECT_EQ(stop.error,
                  c.end == ChainEnd::Unreadable ? SectorError::DataChecksum : SectorError::None);
        // Blocks read by one walk end another that shares the set.
        EXPECT_EQ(WalkChain(image, Layout::C1571, 17, 5, visited, {}, [](const ChainBlock&) {}).end,
                  ChainEnd::RepeatedBlock);
    }
}

TEST(FileDataTest, DataSkipsTheLoadAddressAndStaysInTheBuffer) {
    FileData file;
    std::iota(file.bytes.begin(), file.bytes.begin() + 10, 0);
    EXPECT_EQ(file.Data(3, true).size(), 3u);
    EXPECT_EQ(file.Data(3, false)[0], 2);
    EXPECT_TRUE(file.Data(0, true).empty());
    EXPECT_TRUE(file.Data(-3, false).empty());
    EXPECT_EQ(file.Data(kFileDataCapacity + 100, false).size(), kFileDataCapacity - 2u);
}

TEST(ReadGeosRecordsTest, GathersRecordsInIndexOrder) {
    ImageBuilder disk = ImageBuilder::D64();
    const std::vector<uint8_t> first = Pattern(300);
    const std::vector<uint8_t> second = test::Bytes("record two");
    const std::vector<uint8_t> third = test::Bytes("after the end mark");
    disk.WriteChain({{17, 3}, {17, 4}}, first);
    disk.WriteChain({{17, 9}}, second);
    disk.WriteChain({{17, 12}}, third);
    uint8_t* index = disk.BlockAt(17, 0);
    const uint8_t pairs[] = {0x00, 0xFF, 17, 3, 0, 0xFF, 17, 9, 0, 0, 17, 12};
    std::copy(std::begin(pairs), std::end(pairs), index);

    FileData file;
    const std::optional<int> length = ReadGeosRecords(disk.Image(), 17, 0, file);
    ASSERT_TRUE(length);
    std::vector<uint8_t> expected = first;
    expected.insert(expected.end(), second.begin(), second.end());
    expected.insert(expected.end(), third.begin(), third.end());
    EXPECT_EQ(*length, static_cast<int>(expected.size()));
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), file.bytes.begin()));
}

TEST(ReadGeosRecordsTest, OnlyAnIndexBlockLinkMakesARecordFile) {
    // 0x11 0x05 is a chain link; 0x00 0x2A is the last block of a one-block file.
    for (const auto& [t, s] : {std::pair{0x11, 0x05}, std::pair{0x00, 0x2A}}) {
        ImageBuilder disk = ImageBuilder::D64();
        disk.SetLink({17, 0}, t, s);
        FileData file;
        EXPECT_FALSE(ReadGeosRecords(disk.Image(), 17, 0, file)) << t << "/" << s;
    }
}

TEST(ReadGeosRecordsTest, BrokenRecordChainsEndQuietly) {
    ImageBuilder disk = ImageBuilder::D64();
    disk.WriteChain({{17, 3}, {17, 4}}, Pattern(508));
    disk.SetLink({17, 4}, 17, 3);  // loops
    disk.WriteChain({{17, 9}}, Pattern(254));
    disk.SetLink({17, 9}, 5, 21);  // invalid
    const uint8_t pairs[] = {0x00, 0xFF, 17, 3, 17, 9, 17, 3, 40, 1};
    std::copy(std::begin(pairs), std::end(pairs), disk.BlockAt(17, 0));
    FileData file;
    EXPECT_EQ(ReadGeosRecords(disk.Image(), 17, 0, file), 3 * 254);
}

}  // namespace
}  // namespace varnello::disk
