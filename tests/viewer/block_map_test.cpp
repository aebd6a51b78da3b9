// The block map against what the rest of the program reads: each file's highlighted blocks are
// the bytes `cat` gives, free cells add up to the header's count, bad blocks are those the image
// records.
#include "viewer/block_map.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "disk/directory.h"
#include "disk/disk_image.h"
#include "disk/geometry.h"
#include "support/cli_runner.h"
#include "support/corpus.h"
#include "support/viewer_fixture.h"
#include "viewer/listed_file.h"

namespace varnello::viewer {
namespace {

// Every disk image of the corpus and of the other formats beside it.
std::vector<std::string> DiskImages() {
    std::vector<std::string> images = test::CorpusImages();
    for (const std::string& file : test::CorpusFormatFiles()) {
        for (const char* extension : {".d81", ".d80", ".d82", ".g64", ".g71"}) {
            if (file.ends_with(extension))
                images.push_back(file);
        }
    }
    return images;
}

// The selected file's cells, in the order the map numbers them.
std::vector<int> SelectedCells(const BlockMap& map) {
    std::vector<int> cells(static_cast<size_t>(map.selectedBlocks), -1);
    for (size_t i = 0; i < map.cells.size(); ++i) {
        if (map.cells[i].chainIndex >= 0)
            cells.at(static_cast<size_t>(map.cells[i].chainIndex)) = static_cast<int>(i);
    }
    return cells;
}

TEST(BlockMapTest, EachFilesBlocksInOrderHoldTheBytesCatReads) {
    const std::vector<std::string> images = DiskImages();
    if (images.empty())
        GTEST_SKIP() << "no corpus images in " << VARNELLO_CORPUS_DIR;
    int files = 0;
    for (const std::string& image : images) {
        SCOPED_TRACE(image);
        test::ViewerHarness h;
        ASSERT_NE(h.dialog.OpenImageFile(image), OpenResult::Refused);
        const disk::DiskImage& disk = h.dialog.image();
        for (int row = 0; row < h.window.ListItemCount(); ++row) {
            SCOPED_TRACE(h.window.ListItemText(row, kColumnFileName));
            // GEOS files begin with their info block; partitions are no chain.
            const int entry = h.dialog.listRows()[static_cast<size_t>(row)].entry;
            const int geosType =
                h.dialog.directory().entries.at(static_cast<size_t>(entry)).geosType;
            const std::string type = h.window.ListItemText(row, kColumnType);
            if ((geosType >= 1 && geosType <= 14) || type.find("cbm") != std::string::npos)
                continue;
            // A CP/M file's blocks hold records only, no link bytes.
            const size_t linkBytes = type.find("cpm") != std::string::npos ? 0 : 2;
            const std::optional<ListedFileBytes> cat = ReadListedFile(h.dialog, row, h.window);
            const BlockMap map = MakeBlockMap(h.dialog, row);
            const std::vector<int> cells = SelectedCells(map);
            if (!cat) {
                EXPECT_TRUE(cells.empty());
                continue;
            }
            ++files;
            ASSERT_FALSE(cells.empty());
            std::vector<uint8_t> chain;
            for (const int cell : cells) {
                const std::span<const uint8_t> block = disk.Block(cell * disk::kBlockSize);
                chain.insert(chain.end(), block.begin() + static_cast<long>(linkBytes),
                             block.end());
                // Cross-linked files share blocks: the first in the directory owns them.
                EXPECT_GE(map.cells[cell].owner, kFirstFileOwner);
            }
            ASSERT_GE(chain.size(), cat->bytes.size());
            EXPECT_LT(chain.size(), cat->bytes.size() + 2 * disk::kBlockDataSize);
            EXPECT_TRUE(std::equal(cat->bytes.begin(), cat->bytes.end(), chain.begin()));
        }
    }
    EXPECT_GT(files, 400);
}

TEST(BlockMapTest, FreeCellsAddUpToTheHeadersCountAndTheDirectoryTrackIsMarked) {
    const std::vector<std::string> images = DiskImages();
    if (images.empty())
        GTEST_SKIP() << "no corpus images in " << VARNELLO_CORPUS_DIR;
    for (const std::string& image : images) {
        SCOPED_TRACE(image);
        test::ViewerHarness h;
        ASSERT_NE(h.dialog.OpenImageFile(image), OpenResult::Refused);
        const BlockMap map = MakeBlockMap(h.dialog, -1);
        const std::string format = map.format;
        const int directoryTrack = format == "D81"                      ? 40
                                   : format == "D80" || format == "D82" ? 39
                                                                        : 18;
        EXPECT_EQ(map.directoryTrack, directoryTrack);
        const int tracks = format == "D81"                           ? 80
                           : format == "D80"                         ? 77
                           : format == "D82"                         ? 154
                           : format == "G64"                         ? map.tracks()
                           : h.dialog.image().size >= disk::kD71Size ? 70
                           : h.dialog.image().size >= 768 * 256      ? 40  // scan40.d64
                                                                     : 35;
        EXPECT_EQ(map.tracks(), tracks);
        EXPECT_GE(map.tracks(), 35);
        int free = 0;
        for (int track = 1; track <= map.tracks(); ++track) {
            for (int sector = 0; sector < map.sectors[static_cast<size_t>(track - 1)]; ++sector)
                free += track != directoryTrack && map.Cell(track, sector)->use == CellUse::Free;
        }
        // The header counts the count bytes; the map reads the bits, which agree on these disks.
        // format.d64's count bytes disagree with its bits (a drive test wrote them).
        if (format != "G64" && format != "G71" && !image.ends_with("__format.d64")) {
            EXPECT_EQ(free, h.dialog.blocksFree());
        }
        // The directory's first block.
        const int firstSector = format == "D81" ? 3 : 1;
        EXPECT_EQ(map.Cell(directoryTrack, firstSector)->owner, kOwnerDirectory);
        EXPECT_EQ(map.Cell(directoryTrack, 0)->owner, kOwnerHeader);
    }
}

// Writes `bytes` to a fresh file.
std::string Save(const std::string& name, const std::string& bytes) {
    const std::string path = test::TempFolder() + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

TEST(BlockMapTest, ErrorBytesOfAD64MarkItsBadBlocks) {
    // A fixture: two files, error bytes with a data checksum error on 17/1 and a 0 (also sound)
    // on 1/0.
    test::FileDisk disk;
    disk.AddFile(test::WithLoadAddress(0x0801, "A"), {.name = "ONE"});
    disk.AddFile(test::WithLoadAddress(0x0801, "B"), {.name = "TWO"});
    std::string bytes(disk.disk.bytes().begin(), disk.disk.bytes().end());
    std::string errors(disk::kD64Size / disk::kBlockSize, '\x01');
    errors[static_cast<size_t>(disk::SectorOffset(17, 1) / disk::kBlockSize)] = 5;
    errors[0] = 0;
    test::ViewerHarness h;
    ASSERT_EQ(h.dialog.OpenImageFile(Save("errors.d64", bytes + errors)), OpenResult::Opened);
    // The bad block cannot be read, so it is not the file's, as with an undecoded G64 block.
    const BlockMap map = MakeBlockMap(h.dialog, 1);
    EXPECT_EQ(DescribeBlock(map, 17, 1),
              "Track 17, sector 1: free; bad: error 23, data block checksum wrong");
    EXPECT_EQ(map.selectedBlocks, 0);
    EXPECT_EQ(DescribeBlock(map, 17, 0), "Track 17, sector 0: free, \"one\"");
    EXPECT_EQ(DescribeBlock(map, 18, 1), "Track 18, sector 1: used, directory");
    EXPECT_EQ(map.tracks(), 35);
    int bad = 0;
    for (const BlockCell& cell : map.cells)
        bad += !cell.problem.empty();
    EXPECT_EQ(bad, 1);

    // A D71 with its error bytes: both sides drawn, a bad block on the second.
    test::ImageBuilder d71Disk = test::ImageBuilder::D71();
    const std::vector<uint8_t>& d71 = d71Disk.bytes();
    std::string d71Errors(disk::kD71Size / disk::kBlockSize, '\x01');
    d71Errors[static_cast<size_t>(disk::SectorOffset(60, 4) / disk::kBlockSize)] = 3;
    ASSERT_EQ(
        h.dialog.OpenImageFile(Save("errors.d71", std::string(d71.begin(), d71.end()) + d71Errors)),
        OpenResult::Opened);
    const BlockMap sides = MakeBlockMap(h.dialog, -1);
    EXPECT_EQ(sides.tracks(), 70);
    EXPECT_EQ(sides.sides, 2);
    EXPECT_EQ(DescribeBlock(sides, 60, 4), "Track 60, sector 4: free; bad: error 21, no sync mark");
    EXPECT_EQ(DescribeBlock(sides, 53, 0), "Track 53, sector 0: used, block map");

    // Real images with error bytes: the bad cells are the blocks whose byte is neither 0 nor 1.
    for (const char* name : {"libsidplayfp_VICE-testprogs__scan35err.d64",
                             "libsidplayfp_VICE-testprogs__format.d64"}) {
        const std::string path = std::string(VARNELLO_CORPUS_DIR) + "/" + name;
        if (!std::filesystem::exists(path))
            continue;
        SCOPED_TRACE(name);
        const std::string file = test::ReadFileBytes(path);
        test::ViewerHarness real;
        ASSERT_EQ(real.dialog.OpenImageFile(path), OpenResult::Opened);
        const BlockMap errorsMap = MakeBlockMap(real.dialog, -1);
        ASSERT_EQ(errorsMap.cells.size(), 683u);
        for (size_t i = 0; i < errorsMap.cells.size(); ++i) {
            const uint8_t code = static_cast<uint8_t>(file[disk::kD64Size + i]);
            EXPECT_EQ(errorsMap.cells[i].problem.empty(), code <= 1) << "block " << i;
        }
    }
}

TEST(BlockMapTest, BlocksAG64CouldNotDecodeAreBad) {
    const std::string corpus = std::filesystem::path(VARNELLO_CORPUS_DIR).parent_path().string() +
                               "/corpus-formats/libsidplayfp_VICE-testprogs__scan35.g64";
    if (!std::filesystem::exists(corpus))
        GTEST_SKIP() << "no " << corpus;
    // Track 7's recording overwritten with one byte: no sync is left on it.
    constexpr int kTrack = 7;
    const std::string bytes = test::WithTrackWiped(test::ReadFileBytes(corpus), kTrack);

    for (const std::string& image : {corpus, Save("damaged.g64", bytes)}) {
        SCOPED_TRACE(image);
        test::ViewerHarness h;
        ASSERT_EQ(h.dialog.OpenImageFile(image), OpenResult::Opened);
        const BlockMap map = MakeBlockMap(h.dialog, -1);
        int bad = 0;
        for (const BlockCell& cell : map.cells)
            bad += !cell.problem.empty();
        EXPECT_EQ(bad, h.dialog.listing().unreadableBlocks);
        if (image == corpus)
            continue;
        for (int sector = 0; sector < disk::SectorsOnTrack(kTrack); ++sector)
            EXPECT_EQ(map.Cell(kTrack, sector)->problem, "header block not found");
    }
}

TEST(BlockMapTest, ALoopingChainEndsAndCrossLinkedBlocksKeepTheirFirstOwner) {
    test::ImageBuilder disk = test::ImageBuilder::D64();
    // LOOP: 17/0 -> 17/1 -> 17/0. SHARED starts inside LOOP's chain.
    disk.SetLink({17, 0}, 17, 1);
    disk.SetLink({17, 1}, 17, 0);
    disk.SetEntry(1, 0, {.first = {17, 0}, .name = "LOOP", .blocks = 2});
    disk.SetEntry(1, 1, {.first = {17, 1}, .name = "SHARED", .blocks = 2});
    test::ViewerHarness h;
    ASSERT_EQ(h.dialog.OpenImageFile(disk.Save("loop.d64")), OpenResult::Opened);
    const BlockMap loop = MakeBlockMap(h.dialog, 0);
    EXPECT_EQ(SelectedCells(loop),
              (std::vector<int>{disk::SectorOffset(17, 0) / 256, disk::SectorOffset(17, 1) / 256}));
    const BlockMap shared = MakeBlockMap(h.dialog, 1);
    EXPECT_EQ(shared.selectedBlocks, 2);
    EXPECT_EQ(DescribeBlock(shared, 17, 1), "Track 17, sector 1: free, \"loop\", block 1 of 2");
    EXPECT_EQ(BlockMapSummary(shared),
              "683 blocks on 35 tracks: 681 free, 0 bad; \"shared\": 2 blocks");
}

TEST(BlockMapTest, NoBlocksWithoutADiskOrForAContainer) {
    test::ViewerHarness h;
    EXPECT_EQ(BlockMapSummary(MakeBlockMap(h.dialog, -1)), "No disk open");
    const std::string t64 = std::filesystem::path(VARNELLO_CORPUS_DIR).parent_path().string() +
                            "/corpus-formats/libsidplayfp_VICE-testprogs__autostart-c64-none.t64";
    if (std::filesystem::exists(t64)) {
        ASSERT_EQ(h.dialog.OpenImageFile(t64), OpenResult::Opened);
        const BlockMap map = MakeBlockMap(h.dialog, 0);
        EXPECT_TRUE(map.cells.empty());
        EXPECT_EQ(BlockMapSummary(map), "A T64 file holds no blocks");
        const Picture picture = DrawBlockMap(map);
        EXPECT_EQ(picture.rgb.size(), static_cast<size_t>(picture.width * picture.height * 3));
    }
    ASSERT_EQ(h.dialog.OpenImageFile(test::ImageBuilder::D64().Save("empty.d64")),
              OpenResult::Opened);
    EXPECT_EQ(MakeBlockMap(h.dialog, -1).cells.size(), 683u);
    h.dialog.OnFileClose();
    EXPECT_EQ(BlockMapSummary(MakeBlockMap(h.dialog, -1)), "No disk open");
}

// Every cell's square finds its cell again; the space between cells finds none; a double-sided
// disk's second side is drawn beside the first.
TEST(BlockMapTest, PixelsOfEachCellLeadBackToIt) {
    for (const bool doubleSided : {false, true}) {
        test::ImageBuilder disk =
            doubleSided ? test::ImageBuilder::D71() : test::ImageBuilder::D64();
        test::ViewerHarness h;
        ASSERT_EQ(h.dialog.OpenImageFile(disk.Save(doubleSided ? "map.d71" : "map.d64")),
                  OpenResult::Opened);
        const BlockMap map = MakeBlockMap(h.dialog, -1);
        EXPECT_EQ(map.sides, doubleSided ? 2 : 1);
        const Picture picture = DrawBlockMap(map);
        ASSERT_EQ(picture.rgb.size(), static_cast<size_t>(picture.width * picture.height * 3));
        EXPECT_GT(picture.width, picture.height * (doubleSided ? 1 : 0));
        // One pass over the picture: the pixels of each cell, and the free colour.
        const LegendEntry free = BlockMapLegend().front();
        std::vector<int> pixels(map.cells.size());
        int freePixels = 0;
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                const auto at = BlockAt(map, x, y);
                const size_t p = (static_cast<size_t>(y) * picture.width + x) * 3;
                const bool freeColour = picture.rgb[p] == free.r && picture.rgb[p + 1] == free.g &&
                                        picture.rgb[p + 2] == free.b;
                if (!at) {
                    EXPECT_FALSE(freeColour);
                    continue;
                }
                const BlockCell* cell = map.Cell(at->track, at->sector);
                ++pixels[static_cast<size_t>(cell - map.cells.data())];
                EXPECT_EQ(freeColour, cell->use == CellUse::Free);
                freePixels += freeColour;
            }
        }
        for (size_t i = 0; i < pixels.size(); ++i)
            EXPECT_EQ(pixels[i], kCellSize * kCellSize) << "cell " << i;
        EXPECT_EQ(freePixels, (doubleSided ? 1345 : 681) * kCellSize * kCellSize);
    }
}

}  // namespace
}  // namespace varnello::viewer
