// A listed file read for writing out: the entry's values choose the blocks, and a broken chain
// gives the window's warning.
#include <gtest/gtest.h>

#include "disk/geometry.h"
#include "support/viewer_fixture.h"
#include "viewer/listed_file.h"

namespace varnello::viewer {
namespace {

using test::Block;
using test::ImageBuilder;

TEST(ReadListedFileTest, BrokenChainsWarnAsTheWindowDoes) {
    const struct {
        Block link;
        std::string warning;
        size_t length;
    } cases[] = {
        {{17, 0},
         "Error reading file!\n\nA duplicate track/sector was encountered\nwhile reading the "
         "file.\n\nThis would cause an infinite loop and\nthe read operation has been aborted\n\n"
         "Data may be inaccurate or incomplete.",
         508 + 0 - 255},
        {{5, 21},
         "Error reading file!\n\nInvalid track/sector.\n\nData may be inaccurate or incomplete.",
         508 + 21 - 255},
        {{0, 0x80}, "", 254 + 0x80 - 1},
    };
    for (const auto& c : cases) {
        ImageBuilder disk = ImageBuilder::D64();
        disk.WriteChain({{17, 0}, {17, 1}}, test::Bytes(std::string(508, 'a')));
        disk.SetLink({17, 1}, c.link.track, c.link.sector);
        disk.SetEntry(1, 0, {.first = {17, 0}, .name = "FILE"});
        test::ViewerHarness h;
        ASSERT_EQ(h.dialog.OpenImageFile(disk.Save("chain.d64")), OpenResult::Opened);
        const auto bytes = ReadListedFile(h.dialog, 0, h.window);
        ASSERT_TRUE(bytes);
        EXPECT_EQ(bytes->bytes.size(), c.length);
        if (c.warning.empty()) {
            EXPECT_TRUE(h.window.messages().empty());
        } else {
            ASSERT_EQ(h.window.messages().size(), 1u);
            EXPECT_EQ(h.window.messages()[0].text, c.warning);
            EXPECT_EQ(h.window.messages()[0].kind, platform::MessageBoxKind::OkWarning);
        }
    }
}

TEST(ReadListedFileTest, RowsOfTheSortedListNameTheirEntries) {
    ImageBuilder disk = ImageBuilder::D64();
    disk.WriteChain({{17, 0}}, test::Bytes("\x01\x08zzz"));
    disk.SetEntry(1, 0, {.first = {17, 0}, .name = "ZED"});
    disk.WriteChain({{17, 1}}, test::Bytes("\x01\x08"
                                           "aaa"));
    disk.SetEntry(1, 1, {.first = {17, 1}, .name = "ALPHA"});
    test::ViewerHarness h;
    ASSERT_EQ(h.dialog.OpenImageFile(disk.Save("sorted.d64")), OpenResult::Opened);
    h.dialog.OnFileListHeaderClick(kColumnFileName);
    ASSERT_EQ(h.window.ListItemText(0, kColumnFileName), "alpha");
    const auto first = ReadListedFile(h.dialog, 0, h.window);
    ASSERT_TRUE(first);
    EXPECT_EQ(std::string(first->bytes.begin(), first->bytes.begin() + 5),
              "\x01\x08"
              "aaa");
    h.dialog.OnRevert();
    const auto reverted = ReadListedFile(h.dialog, 0, h.window);
    ASSERT_TRUE(reverted);
    EXPECT_EQ(std::string(reverted->bytes.begin(), reverted->bytes.begin() + 5),
              "\x01\x08"
              "zzz");
    EXPECT_FALSE(ReadListedFile(h.dialog, 2, h.window));
}

// A tape whose three programs share the offset of their data: the first keeps 2 bytes, the
// second all 4, the third (its end address equal to its start) none.
std::vector<uint8_t> SharedOffsetTape() {
    std::vector<uint8_t> tape(64 + 3 * 32, 0);
    const std::string signature = "C64 tape image file";
    std::copy(signature.begin(), signature.end(), tape.begin());
    tape[32] = tape[33] = 1;
    tape[34] = tape[36] = 3;
    const struct {
        uint8_t start[2];
        uint8_t end[2];
        const char* name;
    } slots[] = {{{0x00, 0xC0}, {0x02, 0xC0}, "SHORT"},
                 {{0x00, 0x10}, {0x04, 0x10}, "LONG"},
                 {{0x01, 0x08}, {0x01, 0x08}, "EMPTY"}};
    for (size_t i = 0; i < std::size(slots); ++i) {
        uint8_t* slot = tape.data() + 64 + 32 * i;
        slot[0] = 1;
        slot[1] = 0x82;
        std::copy_n(slots[i].start, 2, slot + 2);
        std::copy_n(slots[i].end, 2, slot + 4);
        slot[8] = static_cast<uint8_t>(tape.size());
        std::string name = slots[i].name;
        name.resize(16, ' ');
        std::copy(name.begin(), name.end(), slot + 16);
    }
    for (const char c : std::string("ABCD"))
        tape.push_back(static_cast<uint8_t>(c));
    return tape;
}

// Rows are read through their entries, so rows whose files share an offset, sorted or not,
// each give their own bytes to the views and to the file written out.
TEST(ReadListedFileTest, ContainerRowsThatShareAnOffsetGiveTheirOwnBytes) {
    test::ViewerHarness h;
    ASSERT_EQ(h.dialog.OpenImageFile(test::WriteFile("shared.t64", SharedOffsetTape())),
              OpenResult::Opened);
    h.dialog.OnFileListHeaderClick(kColumnFileName);
    const struct {
        const char* name;
        std::string bytes;
        const char* hexLine;
    } rows[] = {
        {"empty", "\x01\x08", nullptr},
        {"long", std::string("\x00\x10", 2) + "ABCD", "1000: 41 42 43 44"},
        {"short", std::string("\x00\xc0", 2) + "AB", "c000: 41 42"},
    };
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(rows[row].name);
        ASSERT_EQ(h.window.ListItemText(row, kColumnFileName), rows[row].name);
        const auto bytes = ReadListedFile(h.dialog, row, h.window);
        ASSERT_TRUE(bytes);
        EXPECT_EQ(std::string(bytes->bytes.begin(), bytes->bytes.end()), rows[row].bytes);
        h.Select(row);
        if (rows[row].hexLine) {
            EXPECT_NE(h.Text(IDC_HEX_TEXT).find(rows[row].hexLine), std::string::npos)
                << h.Text(IDC_HEX_TEXT);
        }
    }
}

// A file crossing a block whose error byte marks a read error: the window warns as for a
// broken chain, naming the block, and keeps what was read before it.
TEST(ReadListedFileTest, BlocksMarkedByTheirErrorByteEndTheFile) {
    ImageBuilder disk = ImageBuilder::D64();
    disk.WriteChain({{17, 0}, {17, 1}, {17, 2}}, test::Bytes(std::string(700, 'e')));
    disk.SetEntry(1, 0, {.first = {17, 0}, .name = "CROSSES", .blocks = 3});
    std::vector<uint8_t> bytes = disk.bytes();
    bytes.resize(disk::kD64Size + disk::kD64Size / disk::kBlockSize, 0x01);
    bytes[disk::kD64Size + disk::SectorOffset(17, 1) / disk::kBlockSize] = 0x0B;
    test::ViewerHarness h;
    ASSERT_EQ(h.dialog.OpenImageFile(test::WriteFile("errors.d64", bytes)), OpenResult::Opened);
    const std::string warning =
        "Error reading file!\n\nTrack 17, sector 1 could not be read: error 29, disk ID "
        "mismatch.\n\nData may be inaccurate or incomplete.";
    const size_t asked = h.window.messages().size();  // the size of the image is doubtful
    h.Select(0);
    ASSERT_EQ(h.window.messages().size(), asked + 1);
    EXPECT_EQ(h.window.messages().back().text, warning);
    const auto file = ReadListedFile(h.dialog, 0, h.window);
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->readError);
    EXPECT_EQ(file->bytes, test::Bytes(std::string(254, 'e')));
    // The read error is what is said; the count it leaves short is not.
    EXPECT_EQ(BlockCountWarning(h.dialog, 0), "");
}

// A block count that disagrees with the chain is said after the status while its file is
// selected. A relative file's side sectors count with it.
TEST(BlockCountWarningTest, StatusLineWhileTheFileIsSelected) {
    test::FileDisk disk;
    disk.AddFile(test::WithLoadAddress(0xC000, "\x60"), {.name = "CODE", .blocks = 4});
    disk.AddFile(test::WithLoadAddress(0x1234, "x"), {.name = "DATA", .blocks = 1});
    disk.AddFile(test::Bytes("RECORD"), {.type = 0x84, .name = "REL", .blocks = 2});
    disk.disk.WriteChain({{17, 10}}, test::Bytes("SIDE SECTOR"));
    disk.disk.BlockAt(18, 1)[2 * 32 + 21] = 17;
    disk.disk.BlockAt(18, 1)[2 * 32 + 22] = 10;
    test::ViewerHarness h;
    ASSERT_EQ(h.dialog.OpenImageFile(disk.disk.Save("counts.d64")), OpenResult::Opened);
    h.Select(0);
    EXPECT_EQ(h.dialog.status(), "Machine language; 4 blocks listed, 1 in the file");
    EXPECT_EQ(h.window.ControlText(IDC_STATUS), h.dialog.status());
    // The warning goes with its file.
    h.Select(1);
    EXPECT_EQ(h.dialog.status(), "Ok");
    EXPECT_EQ(h.window.ControlText(IDC_STATUS), "Ok");
    EXPECT_EQ(HeldBlocksOf(h.dialog, 2), 2);
    EXPECT_EQ(BlockCountWarning(h.dialog, 2), "");
}

}  // namespace
}  // namespace varnello::viewer
