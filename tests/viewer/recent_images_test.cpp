#include "viewer/recent_images.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/viewer_fixture.h"

namespace varnello::viewer {
namespace {

using Paths = std::vector<std::string>;

TEST(RecentImagesTest, NewestFirstWithoutRepeatsAndAtMostTen) {
    Paths paths;
    for (int i = 0; i < 12; ++i)
        PutFirst(paths, "/d/" + std::to_string(i) + ".d64");
    EXPECT_EQ(paths.size(), kMostRecentImages);
    EXPECT_EQ(paths.front(), "/d/11.d64");
    EXPECT_EQ(paths.back(), "/d/2.d64");
    PutFirst(paths, "/d/5.d64");  // an older one comes first, once
    EXPECT_EQ(paths.front(), "/d/5.d64");
    EXPECT_EQ(std::count(paths.begin(), paths.end(), "/d/5.d64"), 1);
    EXPECT_EQ(paths.size(), kMostRecentImages);
    // A path that cannot stand on a line of the file is not kept.
    PutFirst(paths, "/d/two\nlines.d64");
    PutFirst(paths, "");
    EXPECT_EQ(paths.front(), "/d/5.d64");

    EXPECT_EQ(ParseRecentImages(RecentImagesText(paths)), paths);
    EXPECT_EQ(ParseRecentImages("/a.d64\n\n/b folder\n/c.t64"),
              Paths({"/a.d64", "/b folder", "/c.t64"}));
    EXPECT_EQ(ParseRecentImages(std::string(30, '\n') + "/x.d64\n").size(), 1u);
}

// Images opened in one run are offered in the next, from the data folder; one that has gone is
// removed with a message, a folder opens as a collection.
TEST(RecentImagesTest, KeptBetweenRunsAndCleanedWhenAFileHasGone) {
    const std::string first = test::ImageBuilder::D64().Save("first.d64");
    const std::string second = test::ImageBuilder::D64().Save("second.d64");
    const std::string folder = std::filesystem::path(first).parent_path().string();

    test::ViewerHarness run;
    run.dialog.OpenImageFile(first);
    run.dialog.OpenImageFile(second);
    run.dialog.OpenImageFile(first);
    run.dialog.RememberRecent(folder);
    EXPECT_EQ(run.window.recentImages(), Paths({folder, first, second}));

    test::ViewerHarness next(false);
    next.files = run.files;  // the same data folder
    next.Start();
    EXPECT_EQ(next.window.recentImages(), Paths({folder, first, second}));

    std::filesystem::remove(second);
    next.dialog.OnRecentImage(2);
    ASSERT_EQ(next.window.messages().size(), 1u);
    EXPECT_EQ(next.window.messages()[0].text,
              second +
                  "\n\nThis file or folder is no longer there. It was removed from the "
                  "recent images.");
    EXPECT_EQ(next.window.recentImages(), Paths({folder, first}));

    next.dialog.OnRecentImage(1);
    EXPECT_EQ(next.window.title(), "Varnello - FIRST.D64");
    EXPECT_EQ(next.window.recentImages(), Paths({first, folder}));
    next.dialog.OnRecentImage(1);
    EXPECT_EQ(next.window.collections(), Paths({folder}));

    test::ViewerHarness third(false);
    third.files = next.files;
    third.Start();
    EXPECT_EQ(third.window.recentImages(), Paths({folder, first}));
}

}  // namespace
}  // namespace varnello::viewer
