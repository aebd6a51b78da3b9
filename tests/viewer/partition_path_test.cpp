// Paths into an image: where the image ends and the partitions begin, and how a step finds its
// row.
#include "viewer/partition_path.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace varnello::viewer {
namespace {

TEST(PartitionPathTest, SplitsAtTheLongestPrefixThatIsAFile) {
    const std::set<std::string> files = {"disks/a.d81", "disks/a.d81/x", "games.zip",
                                         "old/set.tar.gz"};
    const auto isFile = [&](const std::string& path) { return files.contains(path); };
    struct Case {
        std::string path;
        std::string image;
        std::vector<std::string> steps;
    };
    const Case cases[] = {
        {"disks/a.d81", "disks/a.d81", {}},
        {"disks/b.d81/PART", "disks/b.d81/PART", {}},  // no file: the open refuses it
        {"disks/a.d81/PART", "disks/a.d81", {"PART"}},
        {"disks/a.d81/PART/SUB", "disks/a.d81", {"PART", "SUB"}},
        {"disks/a.d81/x/PART", "disks/a.d81/x", {"PART"}},
        {"disks/a.d81/#3/", "disks/a.d81", {"#3", ""}},
        {"games.zip/a.d81", "games.zip/a.d81", {}},
        {"games.zip/a.d81/PART", "games.zip/a.d81", {"PART"}},
        {"games.zip/set/one/a.dnp/WORK/SUB", "games.zip/set/one/a.dnp", {"WORK", "SUB"}},
        {"games.zip/readme", "games.zip/readme", {}},
        {"old/set.tar.gz/b.d81/#0", "old/set.tar.gz/b.d81", {"#0"}},
    };
    for (const Case& c : cases) {
        const PartitionPath split = SplitPartitionPath(c.path, isFile);
        EXPECT_EQ(split.image, c.image) << c.path;
        EXPECT_EQ(split.steps, c.steps) << c.path;
    }
}

TEST(PartitionPathTest, AnArchiveMemberEndsAtThePartNamedAsAnImage) {
    EXPECT_EQ(MemberImage("a.d81"), "a.d81");
    EXPECT_EQ(MemberImage("a.d81/PART/SUB"), "a.d81");
    EXPECT_EQ(MemberImage("disks/a.d81/x.d64"), "disks/a.d81");
    EXPECT_EQ(MemberImage("readme/more"), "readme/more");
}

TEST(PartitionPathTest, StepsFindRowsAndRowsGiveStepsThatComeBack) {
    ImageListing listing;
    for (const char* name : {"games", "Games", "a/b", "#1", "tools", "", "TOOLS", "#x"}) {
        listing.entries.emplace_back().name = name;
    }
    struct Case {
        std::string step;
        std::optional<int> row;
    };
    const Case cases[] = {
        {"games", 0},
        {"Games", 1},
        {"GAMES", 0},
        {"Tools", 4},
        {"TOOLS", 6},
        {"#2", 2},
        {"#7", 7},
        {"#8", std::nullopt},
        {"#x", 7},
        {"#", std::nullopt},
        {"a/b", 2},
        {"none", std::nullopt},
        {"#99999999999", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindPartitionRow(listing, c.step), c.row) << c.step;
    }
    const std::vector<std::string> steps = {"games", "Games", "#2",    "#3",
                                            "tools", "#5",    "TOOLS", "#7"};
    for (int row = 0; row < static_cast<int>(steps.size()); ++row) {
        EXPECT_EQ(PartitionStep(listing, row), steps[static_cast<size_t>(row)]);
        EXPECT_EQ(FindPartitionRow(listing, PartitionStep(listing, row)), row);
    }
}

}  // namespace
}  // namespace varnello::viewer
