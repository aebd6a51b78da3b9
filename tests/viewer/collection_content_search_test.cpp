// Searching inside the files of a collection's images without the window: the hits of every
// image in the order of the paths, and stopping.
#include "viewer/collection_content_search.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/image_builder.h"

namespace varnello::test {
namespace {

namespace fs = std::filesystem;

// A disk with a sequential file of `text` (PETSCII, lines ended by a carriage return).
void WriteTextDisk(const fs::path& path, std::string_view text) {
    ImageBuilder disk = ImageBuilder::D64();
    disk.WriteChain({{17, 0}}, Bytes(text));
    disk.SetEntry(1, 0, {.type = 0x81, .first = {17, 0}, .name = "NOTES"});
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(disk.bytes().data()),
               static_cast<std::streamsize>(disk.bytes().size()));
}

TEST(CollectionContentSearchTest, HitsOfEveryImageInPathOrder) {
    const fs::path root = TempFolder();
    WriteTextDisk(root / "b" / "two.d64", "HIGH SCORE 2\r");
    WriteTextDisk(root / "a" / "one.d64", "INTRO\rHIGH SCORE 1\r");
    WriteTextDisk(root / "a" / "none.d64", "LOW\r");
    std::ofstream(root / "a" / "broken.d64") << "not a disk";
    viewer::SearchProgress progress;
    const viewer::ContentSearchResult result =
        viewer::SearchCollectionContents({root.string()}, "high score", 2, progress);
    std::vector<std::string> rows;
    for (const viewer::ContentSearchHit& found : result.hits) {
        rows.push_back(fs::relative(found.image, root).string() + " " + found.name + " " +
                       std::to_string(found.hit.row) + " " +
                       std::string(viewer::ContentViewName(found.hit.view)) + " " +
                       std::to_string(found.hit.line) + " " + found.hit.text);
    }
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "a/one.d64 notes 0 petscii 2 high score 1",
                        "a/one.d64 notes 0 scrcode 1 INTROmHIGH SCORE 1m",
                        "b/two.d64 notes 0 petscii 1 high score 2",
                        "b/two.d64 notes 0 scrcode 1 HIGH SCORE 2m",
                    }));
    EXPECT_EQ(result.imagesFound, 4u);
    EXPECT_EQ(result.imagesSearched, 4u);
    EXPECT_FALSE(result.cancelled);

    viewer::SearchProgress stopped;
    stopped.cancel = true;
    const viewer::ContentSearchResult none =
        viewer::SearchCollectionContents({root.string()}, "high score", 2, stopped);
    EXPECT_TRUE(none.cancelled);
    EXPECT_TRUE(none.hits.empty());
}

}  // namespace
}  // namespace varnello::test
