// A listed file read for writing out: the entry's values choose the blocks, and a broken chain
// gives the window's warning.
#include <gtest/gtest.h>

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
        EXPECT_EQ(bytes->size(), c.length);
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
    EXPECT_EQ(std::string(first->begin(), first->begin() + 5),
              "\x01\x08"
              "aaa");
    h.dialog.OnRevert();
    const auto reverted = ReadListedFile(h.dialog, 0, h.window);
    ASSERT_TRUE(reverted);
    EXPECT_EQ(std::string(reverted->begin(), reverted->begin() + 5),
              "\x01\x08"
              "zzz");
    EXPECT_FALSE(ReadListedFile(h.dialog, 2, h.window));
}

}  // namespace
}  // namespace varnello::viewer
