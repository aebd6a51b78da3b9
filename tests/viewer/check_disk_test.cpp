// Image > Check Disk and Find This File in the Collection without the window: where a finding's
// line leads, the blocks it outlines in the block map, and the images holding a file's bytes.
#include "viewer/check_disk.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/image_builder.h"
#include "support/viewer_fixture.h"
#include "viewer/same_file_search.h"

namespace varnello::test {
namespace {

namespace fs = std::filesystem;

// Marks a block used in a 1541 disk's map: its bit cleared, the track's count one less.
void Allocate(ImageBuilder& disk, int track, int sector) {
    uint8_t* entry = disk.BlockAt(18, 0) + 4 * track;
    entry[1 + sector / 8] &= static_cast<uint8_t>(~(1u << (sector % 8)));
    --entry[0];
}

// "Z" on 17/0 used in the map, "B" on 17/1 free in it, and 20/5 used by nothing.
ImageBuilder FaultyDisk() {
    ImageBuilder disk = ImageBuilder::D64("FAULTS", "AB");
    disk.SetEntry(1, 0, {.first = {17, 0}, .name = "Z"});
    disk.WriteChain({{17, 0}}, Bytes("\x01\x08"
                                     "z"));
    disk.SetEntry(1, 1, {.first = {17, 1}, .name = "B"});
    disk.WriteChain({{17, 1}}, Bytes("\x01\x08"
                                     "b"));
    Allocate(disk, 17, 0);
    Allocate(disk, 20, 5);
    return disk;
}

TEST(CheckDiskTest, EachLineLeadsToItsFileRowOrElseItsBlock) {
    ViewerHarness h;
    EXPECT_TRUE(viewer::CheckShownImage(h.dialog).clean());  // no image open
    ASSERT_EQ(h.dialog.OpenImageFile(FaultyDisk().Save("faults.d64")), viewer::OpenResult::Opened);
    const viewer::CheckReport report = viewer::CheckShownImage(h.dialog);
    ASSERT_EQ(report.findings.size(), 2u);
    const viewer::ReportedFinding& ownedFree = report.findings[0];
    const viewer::ReportedFinding& unowned = report.findings[1];
    EXPECT_STREQ(ownedFree.kind, "used_block_free");
    EXPECT_STREQ(unowned.kind, "unowned_block_used");

    viewer::FindingTarget target = viewer::TargetOf(h.dialog, ownedFree);
    EXPECT_EQ(target.row, 1);
    EXPECT_FALSE(target.block);
    target = viewer::TargetOf(h.dialog, unowned);
    EXPECT_EQ(target.row, -1);
    ASSERT_TRUE(target.block);
    EXPECT_EQ(target.block->track, 20);
    EXPECT_EQ(target.block->sector, 5);

    // Sorted by name: "b" is the first row now.
    h.dialog.OnFileListHeaderClick(viewer::kColumnFileName);
    ASSERT_EQ(h.dialog.listRows().front().text[viewer::kColumnFileName], "b");
    EXPECT_EQ(viewer::TargetOf(h.dialog, ownedFree).row, 0);

    // A track's count names no block: it leads nowhere and outlines nothing.
    viewer::ReportedFinding count = unowned;
    count.kind = "map_count_wrong";
    EXPECT_FALSE(viewer::TargetOf(h.dialog, count).block);
    viewer::CheckReport counted;
    counted.findings = {ownedFree, count};
    EXPECT_EQ(viewer::ReportedBlocks(counted).size(), 1u);
}

TEST(CheckDiskTest, ReportedBlocksAreOutlinedAndTheChosenOneRinged) {
    ViewerHarness h;
    ASSERT_EQ(h.dialog.OpenImageFile(FaultyDisk().Save("faults.d64")), viewer::OpenResult::Opened);
    viewer::BlockMap map = viewer::MakeBlockMap(h.dialog, -1);
    // A block off the disk (a chain that leaves it) is passed over.
    viewer::MarkReportedBlocks(map, {{17, 1}, {20, 5}, {99, 0}}, viewer::TrackSectorAt{20, 5});
    EXPECT_TRUE(map.Cell(17, 1)->reported);
    EXPECT_FALSE(map.Cell(17, 1)->chosen);
    EXPECT_TRUE(map.Cell(20, 5)->chosen);
    EXPECT_FALSE(map.Cell(17, 0)->reported);

    const viewer::Picture picture = viewer::DrawBlockMap(map);
    const viewer::LegendEntry outline = viewer::BlockMapLegend().back();
    EXPECT_STREQ(outline.text, "outlined: named by Check Disk");
    const auto outlined = [&](int x, int y) {
        const size_t p =
            (static_cast<size_t>(y) * static_cast<size_t>(picture.width) + static_cast<size_t>(x)) *
            3;
        return picture.rgb[p] == outline.r && picture.rgb[p + 1] == outline.g &&
               picture.rgb[p + 2] == outline.b;
    };
    // The top left pixel of a cell, and the gap pixel above it.
    const auto corner = [&](int track, int sector) {
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                const auto at = viewer::BlockAt(map, x, y);
                if (at && at->track == track && at->sector == sector)
                    return std::pair{x, y};
            }
        }
        return std::pair{-1, -1};
    };
    const auto [rx, ry] = corner(17, 1);
    EXPECT_TRUE(outlined(rx, ry));
    EXPECT_TRUE(outlined(rx + 1, ry + 1));   // two pixels wide
    EXPECT_FALSE(outlined(rx + 2, ry + 2));  // the state's colour inside
    EXPECT_FALSE(outlined(rx, ry - 1));      // the gap stays
    const auto [cx, cy] = corner(20, 5);
    EXPECT_TRUE(outlined(cx - 1, cy - 1));  // the chosen one's ring
    const auto [ux, uy] = corner(17, 0);
    EXPECT_FALSE(outlined(ux, uy));
}

void WriteImage(const fs::path& path, ImageBuilder disk) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(disk.bytes().data()),
               static_cast<std::streamsize>(disk.bytes().size()));
}

// A disk with the named files, one block each, in directory order.
ImageBuilder DiskWith(std::vector<std::pair<std::string_view, std::string_view>> files) {
    ImageBuilder disk = ImageBuilder::D64("SAME", "AB");
    for (size_t i = 0; i < files.size(); ++i) {
        const Block block{17, static_cast<int>(i)};
        disk.WriteChain({block}, Bytes(files[i].second));
        disk.SetEntry(1, static_cast<int>(i), {.first = block, .name = files[i].first});
    }
    return disk;
}

TEST(SameFileSearchTest, EveryImageHoldingTheBytesWhateverTheName) {
    const fs::path root = TempFolder();
    WriteImage(root / "a.d64", DiskWith({{"GAME", "\x01\x08game"}, {"NOTES", "\x01\x08notes"}}));
    WriteImage(root / "sub/b.d64",
               DiskWith({{"INTRO", "\x01\x08intro"}, {"COPY", "\x01\x08game"}}));
    // The same name and size, other bytes; and a longer file starting with the same bytes.
    WriteImage(root / "c.d64", DiskWith({{"GAME", "\x01\x08gamf"}, {"MORE", "\x01\x08game!"}}));

    ViewerHarness h;
    ASSERT_EQ(h.dialog.OpenImageFile((root / "a.d64").string()), viewer::OpenResult::Opened);
    const std::optional<viewer::FileFingerprint> game = viewer::FingerprintOf(h.dialog, 0);
    ASSERT_TRUE(game);
    EXPECT_EQ(game->name, "game");
    EXPECT_EQ(game->size, 6u);
    EXPECT_FALSE(viewer::FingerprintOf(h.dialog, 5));  // no such row

    for (const unsigned jobs : {1u, 2u}) {
        viewer::SearchProgress progress;
        const viewer::SearchResult result =
            viewer::SearchSameFile({root.string()}, *game, jobs, progress);
        std::vector<std::string> hits;
        for (const viewer::SearchHit& hit : result.hits)
            hits.push_back(fs::relative(hit.image, root).string() + " " + std::to_string(hit.row) +
                           " " + hit.name);
        EXPECT_EQ(hits, (std::vector<std::string>{"a.d64 0 game", "sub/b.d64 1 copy"}));
        EXPECT_EQ(result.imagesFound, 3u);
        EXPECT_FALSE(result.cancelled);
    }
}

TEST(SameFileSearchTest, AFileWithoutBytesHasNoFingerprint) {
    ImageBuilder disk = DiskWith({{"GAME", "\x01\x08game"}});
    // A second entry whose first block lies off the disk.
    disk.SetEntry(1, 1, {.first = {40, 0}, .name = "LOST"});
    ViewerHarness h;
    ASSERT_EQ(h.dialog.OpenImageFile(disk.Save("lost.d64")), viewer::OpenResult::Opened);
    EXPECT_TRUE(viewer::FingerprintOf(h.dialog, 0));
    EXPECT_FALSE(viewer::FingerprintOf(h.dialog, 1));
}

}  // namespace
}  // namespace varnello::test
