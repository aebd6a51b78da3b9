// Sorting the directory list by a header click, and Revert.
#include "viewer/list_sort.h"

#include <gtest/gtest.h>

#include "support/sort_disk.h"
#include "support/viewer_fixture.h"

namespace varnello::viewer {
namespace {

using test::ViewerHarness;

std::vector<std::string> Names(const platform::MemoryWindow& window) {
    std::vector<std::string> names;
    for (int row = 0; row < window.ListItemCount(); ++row) {
        names.push_back(window.ListItemText(row, kColumnFileName));
    }
    return names;
}

using Order = std::vector<std::string>;
const Order kDirectoryOrder = {"ZETA", "alpha", "Beta", "notes", "open", "gone"};

TEST(ListSortTest, CompareKeys) {
    const struct {
        const char* a;
        const char* b;
        int expected;
    } cases[] = {
        {"alpha", "Beta", -1}, {"ZETA", "zeta", 0}, {"abc", "abcd", -1},
        {"   4", "  10", -1},  {"*prg", "del", -1}, {"prg<", "prga", -1},
        {"0a", "07", 1},       {"\u00a3", "z", 1},  {"", "", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CompareKeys(c.a, c.b), c.expected) << c.a << " vs " << c.b;
        EXPECT_EQ(CompareKeys(c.b, c.a), -c.expected) << c.b << " vs " << c.a;
    }
}

TEST(ListSortTest, EachColumnOrdersTheList) {
    const struct {
        int column;
        Order order;
    } cases[] = {
        // Size: blank-padded counts, equal counts by name.
        {kColumnSize, {"gone", "notes", "open", "Beta", "ZETA", "alpha"}},
        {kColumnFileName, {"alpha", "Beta", "gone", "notes", "open", "ZETA"}},
        // Type: "*prg" (not closed) first; then type and name as one text.
        {kColumnType, {"open", "gone", "alpha", "Beta", "ZETA", "notes"}},
        // Start: by address; rows without a Start text compare by name and come last.
        {kColumnStart, {"alpha", "Beta", "open", "ZETA", "gone", "notes"}},
        // Track, then sector: 00/00, 0A/00, 11/03, 11/05, 11/07, 11/0A.
        {kColumnTrack, {"gone", "alpha", "Beta", "notes", "open", "ZETA"}},
        {kColumnSector, {"alpha", "gone", "Beta", "notes", "open", "ZETA"}},
        {kColumnGeos, {"alpha", "Beta", "gone", "notes", "open", "ZETA"}},
        {kColumnOffset, kDirectoryOrder},
    };
    const std::string image = test::SaveSortDisk();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        ViewerHarness h;
        ASSERT_EQ(h.dialog.OpenImageFile(image), OpenResult::Opened);
        ASSERT_EQ(Names(h.window), kDirectoryOrder);
        h.dialog.OnFileListHeaderClick(c.column);
        EXPECT_EQ(Names(h.window), c.order);
        // Rows move whole: every text, the hidden columns too, stays with its row.
        for (int row = 0; row < h.window.ListItemCount(); ++row) {
            const auto original = std::find_if(
                h.dialog.directoryRows().begin(), h.dialog.directoryRows().end(),
                [&](const DirRow& e) {
                    return e.text[kColumnFileName] == h.window.ListItemText(row, kColumnFileName);
                });
            ASSERT_NE(original, h.dialog.directoryRows().end());
            for (int column = 0; column < kColumnCount; ++column) {
                EXPECT_EQ(h.window.ListItemText(row, column), original->text[column]);
            }
        }
    }
}

TEST(ListSortTest, RevertRestoresDirectoryOrderAndSortingGoesOnFromTheLastSort) {
    ViewerHarness h;
    ASSERT_EQ(h.dialog.OpenImageFile(test::SaveSortDisk()), OpenResult::Opened);
    h.dialog.OnFileListHeaderClick(kColumnFileName);
    h.dialog.OnFileListHeaderClick(kColumnFileName);  // ascending again, never descending
    EXPECT_EQ(Names(h.window), (Order{"alpha", "Beta", "gone", "notes", "open", "ZETA"}));
    h.dialog.OnRevert();
    EXPECT_EQ(Names(h.window), kDirectoryOrder);
    // The sort table was not put back: its name order goes into the next sort.
    EXPECT_EQ(h.dialog.sortRows()[0].text[kColumnFileName], "alpha");
    h.dialog.OnFileListHeaderClick(kColumnTrack);
    EXPECT_EQ(Names(h.window), (Order{"gone", "alpha", "Beta", "notes", "open", "ZETA"}));
}

TEST(ListSortTest, SortingForgetsTheSelectionSoTheRowAtThatPlaceShowsAgain) {
    ViewerHarness h;
    ASSERT_EQ(h.dialog.OpenImageFile(test::SaveSortDisk()), OpenResult::Opened);
    h.Select(0);
    EXPECT_EQ(h.Text(IDC_START_ADDRESS), "49152");
    const std::string shown = h.Text(IDC_ASSEMBLY_TEXT);
    h.dialog.OnFileListHeaderClick(kColumnFileName);
    EXPECT_EQ(h.window.ListSelectionMark(), -1);
    EXPECT_EQ(h.Text(IDC_ASSEMBLY_TEXT), shown);  // sorting renders nothing
    h.Select(0);
    EXPECT_EQ(h.Text(IDC_START_ADDRESS), "2049");  // alpha, now in the first row
    h.dialog.OnRevert();
    EXPECT_EQ(h.window.ListSelectionMark(), -1);
    h.Select(0);
    EXPECT_EQ(h.Text(IDC_START_ADDRESS), "49152");
}

TEST(ListSortTest, WithoutAnImageTheListStaysEmpty) {
    ViewerHarness h;
    h.dialog.OnFileListHeaderClick(kColumnSize);
    h.dialog.OnRevert();
    EXPECT_EQ(h.window.ListItemCount(), 0);
}

}  // namespace
}  // namespace varnello::viewer
