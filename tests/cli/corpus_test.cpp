// Files of real disk images read with `cat` must match what cbmconvert extracts from them.
#include "support/corpus.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "disk/geometry.h"
#include "support/cli_runner.h"
#include "support/image_builder.h"

namespace varnello::test {
namespace {

constexpr const char* kCbmconvert = VARNELLO_CBMCONVERT;  // empty when it was not found

std::set<std::string> ExtractedFiles(const std::string& image) {
    const std::string folder = TempFolder();
    RunProcess(kCbmconvert, {"-N", "-d", image}, folder);
    std::set<std::string> contents;
    for (const auto& item : std::filesystem::directory_iterator(folder)) {
        contents.insert(ReadFileBytes(item.path().string()));
    }
    return contents;
}

TEST(CorpusCatTest, EveryPlainFileMatchesCbmconvert) {
    if (kCbmconvert[0] == '\0')
        GTEST_SKIP() << "cbmconvert was not found when the build was configured (scripts/setup)";
    const std::vector<std::string> images = CorpusImages();
    if (images.empty())
        GTEST_SKIP() << "no corpus images in " << VARNELLO_CORPUS_DIR;
    int compared = 0;
    for (const std::string& image : images) {
        const std::string bytes = ReadFileBytes(image);
        // cbmconvert reads only images of the two standard sizes.
        if (bytes.size() != disk::kD64Size && bytes.size() != disk::kD71Size)
            continue;
        SCOPED_TRACE(image);
        const std::set<std::string> extracted = ExtractedFiles(image);
        const ProcessResult dir = RunCli({"dir", image});
        ASSERT_EQ(dir.status, 0) << dir.err;
        const std::vector<std::string> rows = Lines(dir.out);
        for (size_t row = 6; row < rows.size(); ++row) {
            // cbmconvert writes GEOS files (an info block or a GEOS type in the entry) in
            // its own wrapped format: compare the plain files only.
            const size_t nameOffset = std::stoul(rows[row].substr(rows[row].rfind('\t') + 1));
            if (bytes[nameOffset + 16] != 0 || bytes[nameOffset + 19] != 0)
                continue;
            const ProcessResult cat = RunCli({"cat", image, std::to_string(row - 6)});
            if (cat.out.empty())
                continue;
            EXPECT_TRUE(extracted.count(cat.out)) << rows[row];
            ++compared;
        }
    }
    EXPECT_GT(compared, 500);
}

// ls reads only the blocks the list needs; what it lists is what dir lists, image by image.
TEST(CorpusLsTest, LsListsWhatDirListsForEveryImage) {
    const std::vector<std::string> images = CorpusFiles();
    if (images.empty())
        GTEST_SKIP() << "no corpus images in " << VARNELLO_CORPUS_DIR;
    std::string rows;
    std::string json;
    for (const std::string& image : images) {
        rows += DirRowsAsLs(image, true);
        json += WithoutChainBlocks(RunCli({"dir", "--json", "--yes", image}).out);
    }
    EXPECT_EQ(RunCli({"ls", "--yes", VARNELLO_CORPUS_DIR}).out, rows);
    EXPECT_EQ(RunCli({"ls", "--yes", "--json", VARNELLO_CORPUS_DIR}).out, json);
}

}  // namespace
}  // namespace varnello::test
