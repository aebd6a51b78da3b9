// The walk of ls into partitions: each sub-directory listed once, whatever its entries name.
#include "viewer/partition_walk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/cmd_builder.h"
#include "viewer/archive_images.h"

namespace varnello::viewer {
namespace {

using test::Bytes;

TEST(PartitionWalkTest, ADirectoryThatNamesItselfOrItsParentIsListedOnce) {
    test::NativeBuilder native(1, "NATIVE", "N1");
    native.SetEntry({1, 34}, 0,
                    {.type = 0x81,
                     .first = {1, 40},
                     .name = "NOTE",
                     .blocks = native.WriteChain({{1, 40}}, Bytes("HI"))});
    native.MakeSubdirectory({1, 50}, {1, 51}, {1, 1}, "SUB");
    native.SetEntry({1, 34}, 1, {.type = 0x86, .first = {1, 50}, .name = "SUB", .blocks = 2});
    // SUB names itself seven times and the partition's own directory once: every one a
    // sub-directory to the eye of the list.
    for (int slot = 0; slot < 7; ++slot)
        native.SetEntry({1, 51}, slot, {.type = 0x86, .first = {1, 50}, .name = "SELF"});
    native.SetEntry({1, 51}, 7, {.type = 0x86, .first = {1, 1}, .name = "UP"});
    const std::string path = test::WriteFile("loops.dnp", native.bytes());

    const std::vector<PartitionListing> found = ListPartitions(path, ImageFiles(), true);
    std::vector<std::string> paths;
    for (const PartitionListing& listed : found)
        paths.push_back(listed.path);
    EXPECT_EQ(paths, (std::vector<std::string>{path + "/sub", path + "/sub/up"}));
    ASSERT_EQ(found.size(), 2u);
    ASSERT_EQ(found[1].files.size(), 2u);
    EXPECT_EQ(found[1].files[0], Bytes("HI"));
    EXPECT_EQ(found[1].files[1], std::nullopt);
}

}  // namespace
}  // namespace varnello::viewer
