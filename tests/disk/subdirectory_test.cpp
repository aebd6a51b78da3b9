// 1581 partitions that hold sub-directories: which partitions are opened, and the header, free
// blocks and entries read from one.
#include <gtest/gtest.h>

#include <string>

#include "disk/directory.h"
#include "support/d81_builder.h"

namespace varnello::disk {
namespace {

using test::Block;
using test::Bytes;
using test::D81Builder;

std::string Name(const DirectoryEntry& entry) {
    std::string name(entry.name.begin(), entry.name.end());
    return name.substr(0, name.find('\xA0'));
}

// A disk with a sub-directory on tracks first to first + 2, holding one file on its second
// track, and a partition entry for it in the disk's directory.
D81Builder DiskWithSubdirectory(int first) {
    D81Builder disk("ROOT DISK", "R1");
    disk.FormatSubdirectory(40, first, first + 2, "SUB DISK", "S2");
    disk.SetEntry({40, 3}, 0, {.type = 0x85, .first = {first, 0}, .name = "SUB", .blocks = 120});
    disk.WriteOneBlockFile(first, {first + 1, 0},
                           Bytes("\x01\x08"
                                 "INNER BYTES"));
    disk.SetEntry({first, 3}, 0, {.type = 0x82, .first = {first + 1, 0}, .name = "INNER"});
    return disk;
}

TEST(SubdirectoryTest, ListsItsHeaderFreeBlocksAndFiles) {
    // Below and above the disk's directory track: maps on the partition's sector 1 and 2.
    for (const int first : {10, 50}) {
        SCOPED_TRACE(first);
        const DiskImage image = DiskWithSubdirectory(first).Image();
        const Directory root = ReadDirectory(image);
        EXPECT_EQ(root.blocksFree, 3160 - 120);
        ASSERT_EQ(root.entries.size(), 1u);

        const std::optional<Subdirectory> sub = SubdirectoryOf(image, root.entries[0]);
        ASSERT_TRUE(sub);
        EXPECT_EQ(sub->firstTrack, first);
        EXPECT_EQ(sub->lastTrack, first + 2);

        const Directory dir = ReadDirectory(image, *sub);
        EXPECT_EQ(std::string(dir.diskName.begin(), dir.diskName.end()),
                  "SUB DISK\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0");
        EXPECT_EQ(dir.diskId, "S2");
        EXPECT_EQ(dir.dosType, "3D");
        // Its second and third tracks, less the file's block; never the header track.
        EXPECT_EQ(dir.blocksFree, 79);
        EXPECT_TRUE(dir.ok);
        ASSERT_EQ(dir.entries.size(), 1u);
        EXPECT_EQ(Name(dir.entries[0]), "INNER");
        EXPECT_EQ(dir.entries[0].firstTrack, first + 1);
        EXPECT_EQ(dir.entries[0].loadAddress, 0x0801);
    }
}

TEST(SubdirectoryTest, SubdirectoriesNest) {
    D81Builder disk = DiskWithSubdirectory(50);
    disk.FormatSubdirectory(50, 60, 62, "NESTED", "N3");
    disk.SetEntry({50, 3}, 1, {.type = 0x85, .first = {60, 0}, .name = "DEEPER", .blocks = 120});
    disk.WriteOneBlockFile(60, {61, 5}, Bytes("DEEP"));
    disk.SetEntry({60, 3}, 0, {.type = 0x81, .first = {61, 5}, .name = "DEEP FILE"});
    const DiskImage image = disk.Image();

    const Directory outer =
        ReadDirectory(image, *SubdirectoryOf(image, ReadDirectory(image).entries[0]));
    ASSERT_EQ(outer.entries.size(), 2u);
    const std::optional<Subdirectory> inner = SubdirectoryOf(image, outer.entries[1]);
    ASSERT_TRUE(inner);
    const Directory dir = ReadDirectory(image, *inner);
    EXPECT_EQ(dir.diskId, "N3");
    EXPECT_EQ(dir.blocksFree, 79);
    ASSERT_EQ(dir.entries.size(), 1u);
    EXPECT_EQ(Name(dir.entries[0]), "DEEP FILE");
}

TEST(SubdirectoryTest, DirectoryChainStaysOnItsTrackAndEndsWhenItLoops) {
    struct Case {
        const char* what;
        Block link;  // of the second directory block, 50/4
        size_t entries;
    };
    const Case cases[] = {
        {"loops back to the first block", {50, 3}, 2},
        {"links to itself", {50, 4}, 2},
        {"leaves the partition's first track", {51, 4}, 2},
        {"links to the header block", {50, 0}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        D81Builder disk = DiskWithSubdirectory(50);
        disk.BlockAt(50, 3)[0] = 50;
        disk.BlockAt(50, 3)[1] = 4;
        disk.SetEntry({50, 4}, 0, {.type = 0x81, .first = {51, 1}, .name = "SECOND"});
        disk.BlockAt(50, 4)[0] = static_cast<uint8_t>(c.link.track);
        disk.BlockAt(50, 4)[1] = static_cast<uint8_t>(c.link.sector);
        const DiskImage image = disk.Image();
        const Directory dir =
            ReadDirectory(image, *SubdirectoryOf(image, ReadDirectory(image).entries[0]));
        ASSERT_EQ(dir.entries.size(), c.entries);
        EXPECT_EQ(Name(dir.entries[1]), "SECOND");
    }
}

TEST(SubdirectoryTest, OnlyWholeTrackPartitionsWithAHeaderAreSubdirectories) {
    struct Case {
        const char* what;
        test::Entry entry;
        bool partition;
    };
    const Case cases[] = {
        {"not at sector 0", {.type = 0x85, .first = {50, 1}, .blocks = 120}, true},
        {"not whole tracks", {.type = 0x85, .first = {50, 0}, .blocks = 130}, true},
        {"fewer than three tracks", {.type = 0x85, .first = {50, 0}, .blocks = 80}, true},
        {"crossing track 40", {.type = 0x85, .first = {39, 0}, .blocks = 120}, true},
        {"holding track 40", {.type = 0x85, .first = {40, 0}, .blocks = 120}, true},
        {"beyond track 80", {.type = 0x85, .first = {79, 0}, .blocks = 120}, true},
        {"no header: tracks 20-22 are blank",
         {.type = 0x85, .first = {20, 0}, .blocks = 120},
         true},
        {"a program", {.type = 0x82, .first = {50, 0}, .blocks = 120}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        D81Builder disk = DiskWithSubdirectory(50);
        // Track 39 and 79 carry a header too, so only the range decides.
        disk.FormatSubdirectory(40, 39, 39, "X");
        disk.FormatSubdirectory(40, 79, 80, "X");
        disk.SetEntry({40, 3}, 0, c.entry);
        const DiskImage image = disk.Image();
        const DirectoryEntry entry = ReadDirectory(image).entries.at(0);
        EXPECT_EQ(IsPartition(image, entry), c.partition);
        EXPECT_FALSE(SubdirectoryOf(image, entry));
    }
    // The same entry on a 1541 disk is no partition at all.
    D81Builder disk = DiskWithSubdirectory(50);
    DiskImage image = disk.Image();
    const DirectoryEntry entry = ReadDirectory(image).entries.at(0);
    image.format = ImageFormat::D64;
    EXPECT_FALSE(IsPartition(image, entry));
    EXPECT_FALSE(SubdirectoryOf(image, entry));
}

}  // namespace
}  // namespace varnello::disk
