// CMD native partitions (DNP): header, free blocks and directory, sub-directories, the block
// map, and directories whose links go wrong.
#include <gtest/gtest.h>

#include <string>

#include "disk/block_use.h"
#include "disk/directory.h"
#include "disk/file_blocks.h"
#include "disk/file_chain.h"
#include "platform/image_reader.h"
#include "support/cmd_builder.h"

namespace varnello::disk {
namespace {

using test::Block;
using test::Bytes;
using test::NativeBuilder;

std::string Name(const DirectoryEntry& entry) {
    std::string name(entry.name.begin(), entry.name.end());
    return name.substr(0, name.find('\xA0'));
}

// Three tracks: a program of two blocks, the second on another track, and a sub-directory
// holding a one-block file, its header and directory block away from track 1.
NativeBuilder PartitionWithSubdirectory() {
    NativeBuilder disk(3, "NATIVE DISK", "N1");
    std::vector<uint8_t> program = Bytes("\x01\x08");
    program.resize(300, 0x55);
    disk.SetEntry({1, 34}, 0,
                  {.type = 0x82,
                   .first = {2, 7},
                   .name = "PROGRAM",
                   .blocks = disk.WriteChain({{2, 7}, {3, 0}}, program)});
    disk.MakeSubdirectory({3, 200}, {3, 201}, {1, 1}, "SUB DIR", "S2");
    disk.SetEntry({1, 34}, 1, {.type = 0x86, .first = {3, 200}, .name = "SUB", .blocks = 2});
    disk.SetEntry({3, 201}, 0,
                  {.type = 0x81,
                   .first = {2, 255},
                   .name = "INNER",
                   .blocks = disk.WriteChain({{2, 255}}, Bytes("INNER TEXT"))});
    return disk;
}

TEST(NativePartitionTest, ListsHeaderFreeBlocksFilesAndSubdirectories) {
    const DiskImage image = PartitionWithSubdirectory().Image();
    const Directory root = ReadDirectory(image);
    EXPECT_EQ(std::string(root.diskName.begin(), root.diskName.end()),
              "NATIVE DISK\xA0\xA0\xA0\xA0\xA0");
    EXPECT_EQ(root.diskId, "N1");
    EXPECT_EQ(root.dosType, "1H");
    // 768 blocks less 1/0 to 1/34, the program's two, the sub-directory's two and its file.
    EXPECT_EQ(root.blocksFree, 768 - 35 - 2 - 2 - 1);
    EXPECT_TRUE(root.ok);
    ASSERT_EQ(root.entries.size(), 2u);
    EXPECT_EQ(Name(root.entries[0]), "PROGRAM");
    EXPECT_EQ(root.entries[0].loadAddress, 0x0801);
    EXPECT_FALSE(root.entries[0].nativeDirectory);
    EXPECT_FALSE(SubdirectoryOf(image, root.entries[0]));
    EXPECT_TRUE(root.entries[1].nativeDirectory);

    FileData file;
    const ChainRead read = ReadFileChain(image, 2, 7, file);
    EXPECT_EQ(read.end, ChainEnd::LastBlock);
    ASSERT_EQ(read.length, 300);
    EXPECT_EQ(file.bytes[299], 0x55);

    const std::optional<Subdirectory> sub = SubdirectoryOf(image, root.entries[1]);
    ASSERT_TRUE(sub);
    const Directory dir = ReadDirectory(image, *sub);
    EXPECT_EQ(std::string(dir.diskName.begin(), dir.diskName.end()),
              "SUB DIR\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0");
    EXPECT_EQ(dir.diskId, "S2");
    EXPECT_EQ(dir.blocksFree, root.blocksFree);  // one map for the whole partition
    ASSERT_EQ(dir.entries.size(), 1u);
    EXPECT_EQ(Name(dir.entries[0]), "INNER");
    EXPECT_EQ(dir.entries[0].firstTrack, 2);
    EXPECT_EQ(dir.entries[0].firstSector, 255);
}

TEST(NativePartitionTest, ReadBlockByBlockAsInMemory) {
    const NativeBuilder disk = PartitionWithSubdirectory();
    const std::string path = test::WriteFile("native.dnp", disk.bytes());
    const FileBlocks blocks(platform::FileSystemImages(), path, disk.bytes().size(),
                            ImageFormat::Dnp);
    const Directory lazy = ReadDirectory(blocks);
    const Directory whole = ReadDirectory(disk.Image());
    EXPECT_FALSE(blocks.failed());
    EXPECT_EQ(lazy.blocksFree, whole.blocksFree);
    EXPECT_EQ(lazy.diskName, whole.diskName);
    ASSERT_EQ(lazy.entries.size(), whole.entries.size());
    for (size_t i = 0; i < lazy.entries.size(); ++i) {
        EXPECT_EQ(lazy.entries[i].name, whole.entries[i].name);
        EXPECT_EQ(lazy.entries[i].loadAddress, whole.entries[i].loadAddress);
        EXPECT_EQ(lazy.entries[i].nativeDirectory, whole.entries[i].nativeDirectory);
    }
}

TEST(NativePartitionTest, BlockMapReadsTheHighBitFirst) {
    const NativeBuilder disk = PartitionWithSubdirectory();
    const DiskImage image = disk.Image();
    const std::vector<Allocation> blocks = ReadAllocation(image);
    ASSERT_EQ(blocks.size(), 768u);
    const auto at = [&](int track, int sector) { return blocks[(track - 1) * 256 + sector]; };
    EXPECT_EQ(at(1, 34), Allocation::Used);
    EXPECT_EQ(at(1, 35), Allocation::Free);
    EXPECT_EQ(at(2, 6), Allocation::Free);
    EXPECT_EQ(at(2, 7), Allocation::Used);
    EXPECT_EQ(at(2, 8), Allocation::Free);
    EXPECT_EQ(at(2, 255), Allocation::Used);
    EXPECT_EQ(at(3, 0), Allocation::Used);
    EXPECT_EQ(at(3, 201), Allocation::Used);

    const Directory root = ReadDirectory(image);
    EXPECT_EQ(EntryBlocks(image, root.entries[0]), (std::vector<int>{256 + 7, 512}));
    // A sub-directory's entry holds its header and directory blocks, which are not a file.
    EXPECT_EQ(EntryBlocks(image, root.entries[1]), (std::vector<int>{512 + 200, 512 + 201}));
    EXPECT_FALSE(CountHeldBlocks(image, root.entries[1]));
    // Header, the one map block that covers three tracks, the first directory block.
    const std::vector<OwnedBlock> system = SystemBlocks(image);
    ASSERT_EQ(system.size(), 3u);
    EXPECT_EQ(system[1].block, 2);
    EXPECT_EQ(system[1].kind, SystemBlock::Map);
}

TEST(NativePartitionTest, DirectoryLinksThatGoWrongEndTheWalk) {
    struct Case {
        const char* what;
        Block link;  // of the second directory block, 1/35
    };
    const Case cases[] = {
        {"loops back to the first block", {1, 34}},
        {"links to itself", {1, 35}},
        {"leaves the partition", {4, 0}},
        {"names no track", {0xFF, 0xFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NativeBuilder disk = PartitionWithSubdirectory();
        disk.BlockAt(1, 34)[0] = 1;
        disk.BlockAt(1, 34)[1] = 35;
        disk.SetEntry({1, 35}, 0, {.type = 0x81, .first = {2, 0}, .name = "SECOND"});
        disk.BlockAt(1, 35)[0] = static_cast<uint8_t>(c.link.track);
        disk.BlockAt(1, 35)[1] = static_cast<uint8_t>(c.link.sector);
        const Directory dir = ReadDirectory(disk.Image());
        EXPECT_TRUE(dir.ok);
        ASSERT_EQ(dir.entries.size(), 3u);
        EXPECT_EQ(Name(dir.entries[2]), "SECOND");
    }
}

TEST(NativePartitionTest, DamagedEntriesAndSubdirectories) {
    NativeBuilder disk = PartitionWithSubdirectory();
    // A sub-directory entry whose header block is not a header.
    disk.SetEntry({1, 34}, 2, {.type = 0x86, .first = {2, 7}, .name = "NO HEADER"});
    // An entry whose first track lies beyond the partition's last: the listing stops there.
    disk.SetEntry({1, 34}, 3, {.type = 0x86, .first = {4, 0}, .name = "BEYOND"});
    disk.SetEntry({1, 34}, 4, {.type = 0x82, .first = {2, 0}, .name = "AFTER"});
    const DiskImage image = disk.Image();
    const Directory root = ReadDirectory(image);
    EXPECT_FALSE(root.ok);
    ASSERT_EQ(root.entries.size(), 3u);
    EXPECT_FALSE(SubdirectoryOf(image, root.entries[2]));

    // A sub-directory whose directory link leaves the partition lists nothing.
    disk.BlockAt(3, 200)[0] = 9;
    const DiskImage broken = disk.Image();
    const Directory dir =
        ReadDirectory(broken, *SubdirectoryOf(broken, ReadDirectory(broken).entries[1]));
    EXPECT_TRUE(dir.entries.empty());
    EXPECT_EQ(dir.diskId, "S2");
}

}  // namespace
}  // namespace varnello::disk
