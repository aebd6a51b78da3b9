// Checking a disk: a clean disk has no findings; each fixture breaks exactly one thing of it.
#include "disk/disk_check.h"

#include <gtest/gtest.h>

#include <functional>

#include "disk/geometry.h"
#include "support/image_builder.h"

namespace varnello::test {
namespace {

using disk::FindingKind;

constexpr int kD64Blocks = 683;

// Marks a block used in a 1541 disk's map: its bit cleared, the track's count one less.
void Allocate(ImageBuilder& disk, int track, int sector) {
    uint8_t* entry = disk.BlockAt(18, 0) + 4 * track;
    entry[1 + sector / 8] &= static_cast<uint8_t>(~(1u << (sector % 8)));
    --entry[0];
}

// A clean disk: file "A" on 17/0 and 17/1, both used in the map.
ImageBuilder CleanDisk() {
    ImageBuilder disk = ImageBuilder::D64();
    disk.SetEntry(1, 0, {.first = {17, 0}, .name = "A", .blocks = 2});
    disk.WriteChain({{17, 0}, {17, 1}}, std::vector<uint8_t>(300, 0x41));
    Allocate(disk, 17, 0);
    Allocate(disk, 17, 1);
    return disk;
}

// The image with its error bytes, block `bad` recording error 23 (data block checksum).
disk::DiskImage WithReadError(ImageBuilder& disk, int track, int sector) {
    std::vector<uint8_t> bytes = disk.bytes();
    const size_t bad = static_cast<size_t>(disk::SectorOffset(track, sector) / disk::kBlockSize);
    std::vector<uint8_t> errorBytes(kD64Blocks, 0x01);
    errorBytes[bad] = 0x05;
    bytes.insert(bytes.end(), errorBytes.begin(), errorBytes.end());
    disk::DiskImage image = LoadedImage(std::move(bytes));
    image.errors.assign(kD64Blocks, disk::SectorError::None);
    image.errors[bad] = disk::SectorError::Error23;
    return image;
}

struct Expected {
    FindingKind kind;
    int track;
    int sector;
    std::vector<int> entries;
};

struct Case {
    const char* name;
    std::function<disk::DiskImage(ImageBuilder&)> breakIt;
    std::vector<Expected> findings;
    int expected = 0;  // BlockCountWrong, MapCountWrong: the first figure, then the second
    int found = 0;
};

disk::DiskImage Plain(ImageBuilder& disk) {
    return disk.Image();
}

TEST(DiskCheckTest, EachBreakageIsFoundWhereItIs) {
    const Case cases[] = {
        {"clean", Plain, {}},
        {"a relative file's side sector is the file's",
         [](ImageBuilder& disk) {
             disk.SetEntry(1, 1, {.type = 0x84, .first = {17, 3}, .name = "R", .blocks = 2});
             disk.WriteChain({{17, 3}}, std::vector<uint8_t>(100, 0x52));
             uint8_t* entry = disk.BlockAt(18, 1) + 32;  // slot 1
             entry[21] = 17;                             // its side sectors: 17/4
             entry[22] = 4;
             disk.BlockAt(17, 4)[0] = 0;  // the last side sector
             disk.BlockAt(17, 4)[1] = 0xFF;
             Allocate(disk, 17, 3);
             Allocate(disk, 17, 4);
             return disk.Image();
         },
         {}},
        {"file block free in the map",
         [](ImageBuilder& disk) {
             disk.BlockAt(18, 0)[4 * 17 + 1 + 0] |= 0x02;  // 17/1 free again
             ++disk.BlockAt(18, 0)[4 * 17];
             return disk.Image();
         },
         {{FindingKind::UsedBlockFree, 17, 1, {0}}}},
        {"used block nothing owns",
         [](ImageBuilder& disk) {
             Allocate(disk, 20, 5);
             return disk.Image();
         },
         {{FindingKind::FreeBlockLost, 20, 5, {}}}},
        {"cross-linked files",
         [](ImageBuilder& disk) {
             disk.SetEntry(1, 1, {.first = {17, 1}, .name = "B", .blocks = 1});
             return disk.Image();
         },
         {{FindingKind::CrossLinked, 17, 1, {0, 1}}}},
        {"chain loops",
         [](ImageBuilder& disk) {
             disk.SetLink({17, 1}, 17, 0);
             return disk.Image();
         },
         {{FindingKind::ChainLoops, 17, 0, {0}}}},
        {"chain leaves the disk",
         [](ImageBuilder& disk) {
             disk.SetLink({17, 1}, 36, 0);
             return disk.Image();
         },
         {{FindingKind::ChainLeavesDisk, 36, 0, {0}}}},
        {"chain ends at a read error",
         [](ImageBuilder& disk) { return WithReadError(disk, 17, 1); },
         {{FindingKind::ReadError, 17, 1, {0}}, {FindingKind::ChainUnreadable, 17, 1, {0}}}},
        {"block count wrong",
         [](ImageBuilder& disk) {
             disk.SetEntry(1, 0, {.first = {17, 0}, .name = "A", .blocks = 5});
             return disk.Image();
         },
         {{FindingKind::BlockCountWrong, 17, 0, {0}}},
         5,
         2},
        {"directory loops",
         [](ImageBuilder& disk) {
             disk.SetLink({18, 1}, 18, 1);
             return disk.Image();
         },
         {{FindingKind::DirectoryLoops, 18, 1, {}}}},
        {"directory leaves its track",
         [](ImageBuilder& disk) {
             disk.SetLink({18, 1}, 19, 0);
             return disk.Image();
         },
         {{FindingKind::DirectoryLeavesTrack, 19, 0, {}}}},
        {"read error in a free block",
         [](ImageBuilder& disk) { return WithReadError(disk, 20, 0); },
         {{FindingKind::ReadError, 20, 0, {}}}},
        {"map count disagrees with its bits",
         [](ImageBuilder& disk) {
             ++disk.BlockAt(18, 0)[4 * 5];
             return disk.Image();
         },
         {{FindingKind::MapCountWrong, 5, 0, {}}},
         22,
         21},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        ImageBuilder disk = CleanDisk();
        const disk::DiskImage image = test.breakIt(disk);
        const disk::DiskCheck check = disk::CheckDisk(image, disk::ReadDirectory(image));
        EXPECT_TRUE(check.hasBlockMap);
        ASSERT_EQ(check.findings.size(), test.findings.size());
        for (size_t i = 0; i < test.findings.size(); ++i) {
            const disk::Finding& finding = check.findings[i];
            const Expected& expected = test.findings[i];
            EXPECT_EQ(finding.kind, expected.kind) << i;
            EXPECT_EQ(finding.track, expected.track) << i;
            EXPECT_EQ(finding.sector, expected.sector) << i;
            EXPECT_EQ(finding.entries, expected.entries) << i;
        }
        if (test.expected != 0) {
            EXPECT_EQ(check.findings[0].expected, test.expected);
            EXPECT_EQ(check.findings[0].found, test.found);
        }
    }
}

TEST(DiskCheckTest, DoubleSidedAndBootBlocksBelongToTheDisk) {
    // A 1571 disk's track 53 is all used, and a C128 boot sector and the block it loads are
    // named by no entry: neither is a lost block.
    ImageBuilder disk = ImageBuilder::D71();
    uint8_t* boot = disk.BlockAt(1, 0);
    boot[0] = 'C';
    boot[1] = 'B';
    boot[2] = 'M';
    boot[6] = 1;
    Allocate(disk, 1, 0);
    Allocate(disk, 1, 1);
    disk::DiskImage image = disk.Image();
    EXPECT_TRUE(disk::CheckDisk(image, disk::ReadDirectory(image)).findings.empty());

    Allocate(disk, 1, 2);  // one block past those the boot sector loads
    image = disk.Image();
    const disk::DiskCheck check = disk::CheckDisk(image, disk::ReadDirectory(image));
    ASSERT_EQ(check.findings.size(), 1u);
    EXPECT_EQ(check.findings[0].kind, FindingKind::FreeBlockLost);
    EXPECT_EQ(check.findings[0].sector, 2);
}

TEST(DiskCheckTest, ContainersHaveNoBlockMap) {
    disk::DiskImage image = LoadedImage(std::vector<uint8_t>(64, 0), disk::ImageFormat::T64);
    const disk::DiskCheck check = disk::CheckDisk(image, {});
    EXPECT_FALSE(check.hasBlockMap);
    EXPECT_TRUE(check.findings.empty());
}

}  // namespace
}  // namespace varnello::test
