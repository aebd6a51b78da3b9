// Searching the file names of a collection's images without the window: patterns, formats,
// files that cannot be read, threads and stopping.
#include "viewer/collection_search.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "support/host_archive_writer.h"
#include "support/image_builder.h"
#include "viewer/name_pattern.h"

namespace varnello::test {
namespace {

namespace fs = std::filesystem;

void WriteBytes(const fs::path& path, std::string_view bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void WriteImage(const fs::path& path, ImageBuilder disk) {
    WriteBytes(path, std::string_view(reinterpret_cast<const char*>(disk.bytes().data()),
                                      disk.bytes().size()));
}

// A disk with the named programs, one block each, in directory order.
ImageBuilder DiskWith(std::vector<std::string_view> names, bool d71 = false) {
    ImageBuilder disk = d71 ? ImageBuilder::D71("SIDES", "AB") : ImageBuilder::D64("NAMES", "AB");
    for (size_t i = 0; i < names.size(); ++i) {
        const Block block{17, static_cast<int>(i)};
        disk.WriteChain({block}, Bytes("\x01\x08"
                                       "data"));
        disk.SetEntry(1, static_cast<int>(i), {.first = block, .name = names[i]});
    }
    return disk;
}

// A PC64 file holding one program named `name`.
std::string Pc64(std::string_view name) {
    std::string bytes("C64File\0", 8);
    bytes += name;
    bytes.resize(8 + 16 + 2, '\0');
    return bytes + std::string("\x01\x08\x00\x00", 4);
}

std::vector<std::string> Rows(const viewer::SearchResult& result, const fs::path& root) {
    std::vector<std::string> rows;
    for (const viewer::SearchHit& hit : result.hits) {
        rows.push_back(fs::relative(hit.image, root).string() + " " + std::to_string(hit.row) +
                       " " + hit.name + " " + hit.type + " " + std::to_string(hit.blocks));
    }
    return rows;
}

viewer::SearchResult Search(const fs::path& root, std::string_view text, unsigned jobs = 2) {
    viewer::SearchProgress progress;
    return viewer::SearchCollection({root.string()}, viewer::SearchPattern(text), jobs, progress);
}

TEST(CollectionSearchTest, PlainTextMatchesAnywhereAndWildcardsTheWholeName) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"game", "GAME"}, {"GAME", "my game 2"}, {"am", "game"},  {"GAME*", "game 2"},
        {"?ame", "game"}, {"*2", "game 2"},      {"g*e", "game"}, {"", "anything"},
    };
    for (const auto& [text, name] : cases) {
        EXPECT_TRUE(viewer::MatchesNamePattern(viewer::SearchPattern(text), name))
            << text << " / " << name;
    }
    const std::vector<std::pair<std::string, std::string>> misses = {
        {"gam e", "game"}, {"GAME*", "my game"}, {"?ame", "games"},
        {"g*e", "games"},  {"loader", "load"},
    };
    for (const auto& [text, name] : misses) {
        EXPECT_FALSE(viewer::MatchesNamePattern(viewer::SearchPattern(text), name))
            << text << " / " << name;
    }
}

// Every format is searched, folders below included, in path order then directory order; files
// that are not images, or cannot be read as theirs, are passed over.
TEST(CollectionSearchTest, SearchesEveryFormatAndSkipsWhatCannotBeRead) {
    const fs::path root = TempFolder();
    WriteImage(root / "b/inner/z.d64", DiskWith({"GAME", "LOADER", "MY GAME"}));
    WriteImage(root / "a.D64", DiskWith({"NOTHING", "GAMES"}));
    WriteImage(root / "b/c.d71", DiskWith({"SIDE GAME"}, true));
    WriteBytes(root / "b/prog.p00", Pc64("PC GAME"));
    WriteBytes(root / "game.prg", std::string("\x01\x08\x00\x00", 4));
    WriteImage(root / "b/notes.txt", DiskWith({"HIDDEN GAME"}));
    WriteBytes(root / "short.d64", "too small");
    WriteBytes(root / "bad.t64", std::string(100, 'x'));
    fs::create_directories(root / "locked");
    WriteImage(root / "locked/x.d64", DiskWith({"LOCKED GAME"}));
    fs::permissions(root / "locked/x.d64", fs::perms::none);
    const bool canReadLocked = std::ifstream(root / "locked/x.d64").is_open();  // root can

    const std::vector<std::string> expected = {
        "a.D64 1 games prg 1",           "b/c.d71 0 side game prg 1",  "b/inner/z.d64 0 game prg 1",
        "b/inner/z.d64 2 my game prg 1", "b/prog.p00 0 pc game prg 1", "game.prg 0 game prg 1",
    };
    for (const unsigned jobs : {1u, 3u}) {
        const viewer::SearchResult result = Search(root, "game", jobs);
        std::vector<std::string> rows = Rows(result, root);
        if (canReadLocked) {
            std::erase(rows, "locked/x.d64 0 locked game prg 1");
        }
        EXPECT_EQ(rows, expected) << jobs << " jobs";
        EXPECT_EQ(result.imagesFound, 8u);
        EXPECT_EQ(result.imagesSearched, 8u);
        EXPECT_FALSE(result.cancelled);
    }
    EXPECT_EQ(Rows(Search(root, "*game"), root).size(), canReadLocked ? 6u : 5u);
    EXPECT_TRUE(Search(root, "zzz").hits.empty());
}

// A folder of archives is searched member by member, a hit naming the member's path inside.
TEST(CollectionSearchTest, SearchesTheImagesInsideArchives) {
    const fs::path root = TempFolder();
    const auto bytes = [](ImageBuilder disk) {
        return std::string(reinterpret_cast<const char*>(disk.bytes().data()), disk.bytes().size());
    };
    ASSERT_TRUE(WriteHostArchive((root / "set.zip").string(), "zip",
                                 {{"one.d64", bytes(DiskWith({"GAME"}))},
                                  {"sub/two.d64", bytes(DiskWith({"LOADER", "MY GAME"}))}}));
    ASSERT_TRUE(WriteHostArchive((root / "three.d64.gz").string(), "gz",
                                 {{"three.d64", bytes(DiskWith({"GAME 3"}))}}));
    const std::vector<std::string> expected = {"set.zip/one.d64 0 game prg 1",
                                               "set.zip/sub/two.d64 1 my game prg 1",
                                               "three.d64.gz/three.d64 0 game 3 prg 1"};
    EXPECT_EQ(Rows(Search(root, "game"), root), expected);
}

TEST(CollectionSearchTest, AStoppedSearchReadsNoMoreImages) {
    const fs::path root = TempFolder();
    for (int i = 0; i < 50; ++i) {
        WriteImage(root / (std::to_string(i) + ".d64"), DiskWith({"GAME"}));
    }
    viewer::SearchProgress progress;
    progress.cancel = true;
    const viewer::SearchResult stopped =
        viewer::SearchCollection({root.string()}, "*", 2, progress);
    EXPECT_TRUE(stopped.cancelled);
    EXPECT_TRUE(stopped.hits.empty());
    EXPECT_EQ(stopped.imagesSearched, 0u);

    // Stopped from another thread part of the way: the hits are those of the images read.
    viewer::SearchProgress partial;
    std::vector<std::string> images;
    for (int i = 0; i < 50; ++i) {
        images.push_back((root / (std::to_string(i) + ".d64")).string());
    }
    std::jthread stopper([&] {
        while (partial.imagesSearched < 10) {
            std::this_thread::yield();
        }
        partial.cancel = true;
    });
    const viewer::SearchResult result = viewer::SearchImages(images, "*", 1, partial);
    EXPECT_EQ(result.hits.size(), result.imagesSearched);
    EXPECT_LE(result.imagesSearched, 50u);
    EXPECT_GE(result.imagesSearched, 10u);
}

}  // namespace
}  // namespace varnello::test
