// CMD disks in the window: an FD disk's partitions listed and opened as disks, a native
// partition's sub-directories, and the ".." rows that lead back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/cmd_builder.h"
#include "support/d81_builder.h"
#include "support/viewer_fixture.h"
#include "viewer/block_map.h"

namespace varnello::viewer {
namespace {

using test::Bytes;
using test::FdBuilder;
using test::FdType;
using test::NativeBuilder;
using test::ViewerHarness;
using test::WithLoadAddress;
using Names = std::vector<std::string>;

Names NamesOf(const platform::MemoryWindow& window) {
    Names names;
    for (int row = 0; row < window.ListItemCount(); ++row)
        names.push_back(window.ListItemText(row, kColumnFileName));
    return names;
}

Names TypesOf(const platform::MemoryWindow& window) {
    Names types;
    for (int row = 0; row < window.ListItemCount(); ++row)
        types.push_back(window.ListItemText(row, kColumnType));
    return types;
}

// Two tracks: GREETING, and SUB holding INNER.
NativeBuilder NativePartition() {
    NativeBuilder disk(2, "NATIVE DISK", "N1");
    disk.SetEntry({1, 34}, 0,
                  {.type = 0x81,
                   .first = {2, 0},
                   .name = "GREETING",
                   .blocks = disk.WriteChain({{2, 0}}, Bytes("HELLO"))});
    disk.MakeSubdirectory({2, 10}, {2, 11}, {1, 1}, "SUB DIR", "S2");
    disk.SetEntry({1, 34}, 1, {.type = 0x86, .first = {2, 10}, .name = "SUB", .blocks = 2});
    disk.SetEntry({2, 11}, 0,
                  {.type = 0x82,
                   .first = {2, 20},
                   .name = "INNER",
                   .blocks = disk.WriteChain({{2, 20}}, WithLoadAddress(0xC000, "\xea\x60"))});
    return disk;
}

// A D2M: the native partition, a 1581 partition and one whose blocks lie past the image's end.
std::string SaveFdDisk() {
    test::D81Builder d81("EMULATED 1581", "E4");
    d81.WriteOneBlockFile(40, {1, 0}, Bytes("FROM 1581"));
    d81.SetEntry({40, 3}, 0, {.type = 0x81, .first = {1, 0}, .name = "D81 FILE"});
    FdBuilder fd(disk::ImageFormat::D2M);
    fd.AddPartition(1, FdType::Native, "NATIVE", 0, 256, NativePartition().bytes());
    fd.AddPartition(2, FdType::C1581, "DD DISK", 256, 1600, d81.Image().bytes);
    fd.AddPartition(3, FdType::C1541, "LOST", 4000, 342);
    return test::WriteFile("disk.d2m", fd.bytes());
}

struct CmdDisksTest : ::testing::Test {
    void ExpectMessage(const std::string& text) {
        EXPECT_EQ(h.Text(IDC_HEX_TEXT), text);
        EXPECT_FALSE(h.window.IsEnabled(IDC_START_ADDRESS));
    }
    void Enter(int row) {
        h.Select(row);
        h.dialog.OnEnterKey();
    }

    ViewerHarness h;
};

TEST_F(CmdDisksTest, FdPartitionsOpenAsDisksAndLeadBack) {
    ASSERT_EQ(h.dialog.OpenImageFile(SaveFdDisk()), OpenResult::Opened);
    EXPECT_EQ(NamesOf(h.window), (Names{"native", "dd disk", "lost"}));
    EXPECT_EQ(TypesOf(h.window), (Names{"native", "1581", "1541"}));
    EXPECT_EQ(h.window.ListItemText(1, kColumnSize), "3200");
    // Block 512 of the disk, at 80 sectors a track.
    EXPECT_EQ(h.window.ListItemText(1, kColumnTrack), "07");
    EXPECT_EQ(h.window.ListItemText(1, kColumnSector), "20");
    EXPECT_EQ(h.window.ListItemText(1, kColumnStart), "");
    h.Select(0);
    ExpectMessage("Partition: press Enter or double-click to open it");
    h.Select(2);
    ExpectMessage("Nothing to display (the partition lies beyond the end of the image)");
    h.dialog.OnEnterKey();
    EXPECT_EQ(NamesOf(h.window), (Names{"native", "dd disk", "lost"}));

    // The native partition: its header, map and files, and its sub-directory.
    Enter(0);
    EXPECT_EQ(NamesOf(h.window), (Names{"..", "greeting", "sub"}));
    EXPECT_EQ(TypesOf(h.window), (Names{"dir", "seq", "dir"}));
    EXPECT_EQ(h.Text(IDC_DISK_NAME), "NATIVE DISK     ");
    EXPECT_EQ(h.Text(IDC_DISK_ID), "N1");
    EXPECT_EQ(h.Text(IDC_DOS_TYPE), "1H");
    EXPECT_EQ(h.Text(IDC_BLOCKS_FREE), std::to_string(512 - 35 - 1 - 2 - 1));
    h.Select(1);
    EXPECT_EQ(h.Text(IDC_PETSCII_TEXT), "hello");
    h.Select(2);
    ExpectMessage("Sub-directory: press Enter or double-click to open it");
    const BlockMap map = MakeBlockMap(h.dialog, 1);
    EXPECT_EQ(map.format, "DNP");
    ASSERT_EQ(map.cells.size(), 512u);
    EXPECT_EQ(map.owners[static_cast<size_t>(map.cells[256].owner)], "greeting");
    EXPECT_EQ(map.cells[256].chainIndex, 0);

    Enter(2);
    EXPECT_EQ(NamesOf(h.window), (Names{"..", "inner"}));
    EXPECT_EQ(h.Text(IDC_DISK_ID), "S2");
    h.Select(1);
    EXPECT_EQ(h.dialog.status(), "Machine language");
    Enter(0);
    EXPECT_EQ(NamesOf(h.window), (Names{"..", "greeting", "sub"}));
    EXPECT_EQ(h.window.ListSelectionMark(), 2);
    Enter(0);
    EXPECT_EQ(NamesOf(h.window), (Names{"native", "dd disk", "lost"}));
    EXPECT_EQ(h.window.ListSelectionMark(), 0);
    EXPECT_EQ(h.Text(IDC_DISK_NAME), "");

    // The 1581 partition reads as the D81 it was made from.
    Enter(1);
    EXPECT_EQ(NamesOf(h.window), (Names{"..", "d81 file"}));
    EXPECT_EQ(h.Text(IDC_DISK_ID), "E4");
    EXPECT_EQ(h.Text(IDC_BLOCKS_FREE), "3159");
    h.Select(1);
    EXPECT_EQ(h.Text(IDC_PETSCII_TEXT), "from 1581");
    Enter(0);
    EXPECT_EQ(h.window.ListSelectionMark(), 1);
    EXPECT_TRUE(h.window.messages().empty());
}

TEST_F(CmdDisksTest, ANativePartitionImageOpensItsSubdirectories) {
    const std::string path = test::WriteFile("native.dnp", NativePartition().bytes());
    ASSERT_EQ(h.dialog.OpenImageFile(path), OpenResult::Opened);
    EXPECT_EQ(NamesOf(h.window), (Names{"greeting", "sub"}));
    Enter(1);
    EXPECT_EQ(NamesOf(h.window), (Names{"..", "inner"}));
    EXPECT_EQ(MakeBlockMap(h.dialog, 1).owners.back(), "sub");
    Enter(0);
    EXPECT_EQ(NamesOf(h.window), (Names{"greeting", "sub"}));
    EXPECT_TRUE(h.window.messages().empty());
}

TEST_F(CmdDisksTest, AnFdImageWithoutItsSystemPartitionIsRefused) {
    std::vector<uint8_t> bytes = FdBuilder(disk::ImageFormat::D1M).bytes();
    bytes[80 * 40 * 256 + 5 * 256 + 0xF0] = 0;
    EXPECT_EQ(h.dialog.OpenImageFile(test::WriteFile("blank.d1m", bytes)), OpenResult::Refused);
    ASSERT_EQ(h.window.messages().size(), 1u);
    EXPECT_EQ(h.window.messages()[0].text,
              "\"blank.d1m\"\n\nNot a D1M file: no \"CMD FD SERIES\" signature on its last "
              "track.\n\nSelect another image.");
}

}  // namespace
}  // namespace varnello::viewer
