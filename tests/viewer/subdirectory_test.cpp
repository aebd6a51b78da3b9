// Opening a 1581 sub-directory from its partition's row, and going back from its ".." row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/d81_builder.h"
#include "support/viewer_fixture.h"
#include "viewer/listed_file.h"

namespace varnello::viewer {
namespace {

using test::Bytes;
using test::ViewerHarness;
using test::WithLoadAddress;

// Checks how the file list moves between a 1581 disk's root directory and its nested
// sub-directories, and what the views and disk fields show on the way. SaveDisk() builds the image
// and SetUp() opens it, so each test begins at the root listing in disk order. The tests mainly
// select a row through the harness, call the dialog's Enter, double-click or header handler, and
// read the result back from the in-memory window. A row has to be selected before Enter or a
// double-click, and row numbers refer to the listing shown at that moment.
constexpr const char* kOpenText = "Sub-directory: press Enter or double-click to open it";
constexpr const char* kBackText = "Parent directory: press Enter or double-click to go back to it";

// The disk's directory: SUB (a sub-directory on tracks 50-52), ODD (a partition that holds
// none) and CODE. SUB holds ZED, ALPHA and DEEPER, a sub-directory on tracks 60-62 holding
// DEEP FILE.
std::string SaveDisk() {
    test::D81Builder disk("ROOT DISK", "R1");
    disk.FormatSubdirectory(40, 50, 52, "SUB DISK", "S2");
    // Type 0x85 is a CBM partition with bit 7 set for a closed entry; 120 blocks are the three
    // tracks 50-52 at 40 sectors each.
    disk.SetEntry({40, 3}, 0, {.type = 0x85, .first = {50, 0}, .name = "SUB", .blocks = 120});
    // A 1581 sub-directory needs whole tracks from sector 0 and at least 120 blocks, so 40 blocks
    // from sector 5 cannot be one.
    disk.SetEntry({40, 3}, 1, {.type = 0x85, .first = {70, 5}, .name = "ODD", .blocks = 40});
    disk.WriteOneBlockFile(40, {1, 0}, WithLoadAddress(0xC000, "\xea\x60"));
    disk.SetEntry({40, 3}, 2, {.first = {1, 0}, .name = "CODE"});

    disk.WriteOneBlockFile(50, {51, 0}, WithLoadAddress(0xC000, "\xea\xea\x60"));
    disk.SetEntry({50, 3}, 0, {.first = {51, 0}, .name = "ZED"});
    disk.WriteOneBlockFile(50, {51, 1}, Bytes("HELLO"));
    disk.SetEntry({50, 3}, 1, {.type = 0x81, .first = {51, 1}, .name = "ALPHA"});
    // SUB's three tracks have no room for another 120-block partition beside its own directory, so
    // this one lies outside them, with track 50 as its parent.
    disk.FormatSubdirectory(50, 60, 62, "DEEP DISK", "D3");
    disk.SetEntry({50, 3}, 2, {.type = 0x85, .first = {60, 0}, .name = "DEEPER", .blocks = 120});
    disk.WriteOneBlockFile(60, {61, 0}, Bytes("DEEP"));
    disk.SetEntry({60, 3}, 0, {.type = 0x81, .first = {61, 0}, .name = "DEEP FILE"});
    return disk.Save("sub.d81");
}

// Reads the rows from the window, not the dialog's listing, so the names come in the order shown,
// after any sorting.
std::vector<std::string> Names(const platform::MemoryWindow& window) {
    std::vector<std::string> names;
    for (int row = 0; row < window.ListItemCount(); ++row) {
        names.push_back(window.ListItemText(row, kColumnFileName));
    }
    return names;
}

using Names_ = std::vector<std::string>;
const Names_ kRoot = {"sub", "odd", "code"};
// While unsorted, entry n of SUB shows at row n + 1, because ".." takes row 0: ALPHA is entry 1
// and row 2.
const Names_ kSub = {"..", "zed", "alpha", "deeper"};

// GoogleTest builds a new fixture for each test, so selection, sort order and messages do not
// carry over. If the image does not open, the fatal assertion in SetUp() keeps the test body from
// running.
struct SubdirectoryTest : ::testing::Test {
    void SetUp() override { ASSERT_EQ(h.dialog.OpenImageFile(SaveDisk()), OpenResult::Opened); }

    // The message page of a row with no file: every view says it, nothing was read.
    void ExpectMessage(const std::string& text) {
        // The page may hold more than the message, so it is searched; the two text controls must
        // hold the message exactly.
        EXPECT_NE(h.Page().find(text), std::string::npos) << h.Page();
        EXPECT_EQ(h.Text(IDC_HEX_TEXT), text);
        EXPECT_EQ(h.Text(IDC_PETSCII_TEXT), text);
        EXPECT_FALSE(h.window.IsEnabled(IDC_START_ADDRESS));
    }

    ViewerHarness h;
};

TEST_F(SubdirectoryTest, EnterOpensASubdirectoryAndItsDotDotRowGoesBack) {
    EXPECT_EQ(Names(h.window), kRoot);
    // The partition's type as `dir --json` names it.
    EXPECT_EQ(h.window.ListItemText(0, kColumnType), "cbm");
    EXPECT_EQ(h.dialog.listing().entries[0].type, "cbm");
    h.Select(0);
    ExpectMessage(kOpenText);
    h.Select(1);
    ExpectMessage("Nothing to display (partition)");

    h.Select(0);
    h.dialog.OnEnterKey();
    EXPECT_EQ(Names(h.window), kSub);
    // One value per column. The loop below indexes this by column, so a new column needs a value
    // here too.
    const std::vector<std::string> parent = {"", "..", "dir", "", "", "", "", ""};
    for (int column = 0; column < kColumnCount; ++column) {
        EXPECT_EQ(h.window.ListItemText(0, column), parent[column]) << column;
    }
    EXPECT_EQ(h.Text(IDC_DISK_NAME), "SUB DISK        ");
    EXPECT_EQ(h.Text(IDC_DISK_ID), "S2");
    EXPECT_EQ(h.Text(IDC_DOS_TYPE), "3D");
    // Tracks 51 and 52 less the two files' blocks; DEEPER's tracks lie beyond the partition.
    EXPECT_EQ(h.Text(IDC_BLOCKS_FREE), "78");
    // -1 means no row: going down starts without a selection, unlike going back.
    EXPECT_EQ(h.window.ListSelectionMark(), -1);
    EXPECT_NE(h.Page().find("Select a file"), std::string::npos);

    h.Select(0);
    ExpectMessage(kBackText);
    h.Select(2);
    EXPECT_EQ(h.Text(IDC_PETSCII_TEXT), "hello");
    h.Select(1);
    EXPECT_EQ(h.dialog.status(), "Machine language");
    EXPECT_TRUE(h.window.IsEnabled(IDC_START_ADDRESS));

    // Two levels down and back: each time the row left is selected again.
    h.Select(3);
    h.dialog.OnEnterKey();
    EXPECT_EQ(Names(h.window), (Names_{"..", "deep file"}));
    EXPECT_EQ(h.Text(IDC_DISK_ID), "D3");
    h.Select(0);
    h.dialog.OnEnterKey();
    EXPECT_EQ(Names(h.window), kSub);
    // Row 3 is DEEPER, the partition just left, not row 0, which was the last one selected inside
    // it.
    EXPECT_EQ(h.window.ListSelectionMark(), 3);
    ExpectMessage(kOpenText);
    h.Select(0);
    h.dialog.OnEnterKey();
    EXPECT_EQ(Names(h.window), kRoot);
    EXPECT_EQ(h.Text(IDC_DISK_NAME), "ROOT DISK       ");
    // 3160 is 79 tracks of 40 sectors, the directory track 40 left out. SUB takes 120 and CODE 1,
    // which leaves 3039; ODD's 40 are not taken off, as SaveDisk() writes only its directory
    // entry.
    EXPECT_EQ(h.Text(IDC_BLOCKS_FREE), std::to_string(3160 - 120 - 1));
    EXPECT_EQ(h.window.ListSelectionMark(), 0);
    ExpectMessage(kOpenText);
    EXPECT_TRUE(h.window.messages().empty());
}

TEST_F(SubdirectoryTest, OtherRowsKeepEnterForTheStartAddress) {
    h.Select(2);
    ASSERT_TRUE(h.window.IsEnabled(IDC_START_ADDRESS));
    // CODE holds two bytes, at $C000 and $C001, so $0001 lies outside it. The double-click must
    // not try the address, so it comes first, while no message is there yet; Enter then tries it
    // and reports once.
    h.window.SetControlText(IDC_START_ADDRESS, "$0001");
    h.dialog.OnFileListDoubleClick();
    EXPECT_TRUE(h.window.messages().empty());
    h.dialog.OnEnterKey();
    ASSERT_EQ(h.window.messages().size(), 1u);
    EXPECT_EQ(h.window.messages()[0].text, "Address is out of range of the file.");
    EXPECT_EQ(Names(h.window), kRoot);

    // A partition that holds no sub-directory opens nothing either way.
    h.Select(1);
    h.dialog.OnFileListDoubleClick();
    EXPECT_EQ(Names(h.window), kRoot);

    h.Select(0);
    h.dialog.OnFileListDoubleClick();
    EXPECT_EQ(Names(h.window), kSub);
    h.Select(0);
    h.dialog.OnFileListDoubleClick();
    EXPECT_EQ(Names(h.window), kRoot);
}

TEST_F(SubdirectoryTest, FilesAreSavedOutOfTheListedDirectoryButNoPartition) {
    // A separate window for the messages, so its count starts at 0 whatever h.window has received.
    platform::MemoryWindow host;
    EXPECT_FALSE(ReadListedFile(h.dialog, 0, host));
    ASSERT_EQ(host.messages().size(), 1u);
    EXPECT_EQ(host.messages()[0].text, "Nothing to display (partition)");
    h.Select(0);
    h.dialog.OnEnterKey();
    EXPECT_FALSE(ReadListedFile(h.dialog, 0, host));  // ".."
    EXPECT_EQ(ReadListedFile(h.dialog, 2, host)->bytes, Bytes("HELLO"));
    // Still only SUB's message: the ".." row is refused silently and reading ALPHA adds none.
    EXPECT_EQ(host.messages().size(), 1u);
}

TEST_F(SubdirectoryTest, SortingKeepsTheDotDotRowFirst) {
    // Sorted rows open the entry they show.
    h.dialog.OnFileListHeaderClick(kColumnFileName);
    EXPECT_EQ(Names(h.window), (Names_{"code", "odd", "sub"}));
    // Row 2 is now SUB, which is entry 0 on the disk; taking the row number for the entry number
    // would pick CODE.
    h.Select(2);
    h.dialog.OnEnterKey();
    // The sub-directory opens in disk order although its parent was sorted by name.
    EXPECT_EQ(Names(h.window), kSub);

    h.dialog.OnFileListHeaderClick(kColumnFileName);
    EXPECT_EQ(Names(h.window), (Names_{"..", "alpha", "deeper", "zed"}));
    // "dir" would sort after "cbm", the partition's type.
    h.dialog.OnFileListHeaderClick(kColumnType);
    EXPECT_EQ(Names(h.window), (Names_{"..", "deeper", "zed", "alpha"}));
    h.dialog.OnFileListHeaderClick(kColumnFileName);
    h.Select(1);
    EXPECT_EQ(h.Text(IDC_PETSCII_TEXT), "hello");
    // Reverting brings back the disk order but stays inside SUB.
    h.dialog.OnRevert();
    EXPECT_EQ(Names(h.window), kSub);

    h.Select(0);
    h.dialog.OnEnterKey();
    // The root was sorted by name when it was left, yet it comes back in disk order.
    EXPECT_EQ(Names(h.window), kRoot);
}

}  // namespace
}  // namespace varnello::viewer
