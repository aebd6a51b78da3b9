// The header and directory of an image as the list and the header fields show them.
#include <gtest/gtest.h>

#include "disk/directory.h"
#include "disk/geometry.h"
#include "support/image_builder.h"
#include "viewer/dir_rows.h"

namespace varnello::viewer {
namespace {

using disk::DiskImage;
using disk::kHeaderOffset;
using disk::kMaxDirectoryRows;

// What ReadDirectory found, with the texts the window shows.
struct Listing {
    // ReadListing fills this struct by position. The three texts share one type, so swapping two
    // of them here would still compile and put the wrong text in each.
    std::string diskName;
    std::string diskId;
    std::string dosType;
    int blocksFree = 0;
    bool geosDisk = false;
    std::vector<DirRow> rows;
    bool ok = true;
};

// Formats the entries in the order ReadDirectory returns them, so a row's index is the entry's
// place among those kept, not its slot on the disk. The GEOS flag of the whole disk goes to each
// entry, because it decides how names are cased.
Listing ReadListing(const DiskImage& image) {
    const disk::Directory dir = disk::ReadDirectory(image);
    Listing listing{FormatDiskName(dir), dir.diskId, dir.dosType, dir.blocksFree,
                    dir.geosDisk,        {},         dir.ok};
    for (const disk::DirectoryEntry& entry : dir.entries) {
        listing.rows.push_back(FormatDirEntry(entry, dir.geosDisk));
    }
    return listing;
}

using test::Block;
using test::Entry;
using test::ImageBuilder;
using namespace std::literals;

TEST(DirectoryTest, EmptyDisk) {
    const Listing d64 = ReadListing(ImageBuilder::D64("DEMO DISK", "AB").Image());
    EXPECT_TRUE(d64.ok);
    EXPECT_TRUE(d64.rows.empty());
    // A D64 has 683 blocks; the 19 sectors of track 18 are left out of the count, which gives 664.
    EXPECT_EQ(d64.blocksFree, 664);
    EXPECT_EQ(d64.diskName, "DEMO DISK       ");  // unshifted letters, upper-cased
    EXPECT_EQ(d64.diskId, "AB");
    EXPECT_EQ(d64.dosType, "2A");
    EXPECT_FALSE(d64.geosDisk);
}

TEST(DirectoryTest, SecondSideCountsOnlyForAFullSizeD71) {
    ImageBuilder d71 = ImageBuilder::D71();
    EXPECT_EQ(ReadListing(d71.Image()).blocksFree, 664 + 664);
    // One extra byte means the size is no longer exactly that of a D71, so the second side's 664
    // blocks drop out of the total.
    d71.bytes().push_back(0);
    EXPECT_EQ(ReadListing(d71.Image()).blocksFree, 664);
}

TEST(DirectoryTest, RowTexts) {
    ImageBuilder disk = ImageBuilder::D64();
    // The first two bytes are the load address, low byte first: 01 08 reads as $0801, or 2049.
    // Both entries below start at this block.
    disk.WriteChain({{17, 0}}, test::Bytes("\x01\x08rest"));
    disk.SetEntry(1, 0,
                  {.type = 0xC2, .first = {17, 0}, .name = "GAMES", .geosType = 6, .blocks = 12});
    disk.SetEntry(1, 1,
                  {.type = 0x42, .first = {17, 0}, .name = "\x5c\x5e\x5f\xa0X", .blocks = 664});
    const Listing dir = ReadListing(disk.Image());
    ASSERT_EQ(dir.rows.size(), 2u);
    // Track and sector are shown in hexadecimal, so track 17 is "11". The last column is the image
    // offset of the entry's name: block 18/1 starts at 91648 and the name lies 5 bytes into the
    // slot, giving 91653.
    const std::array<std::string, kColumnCount> first = {
        "  12", "games", "prg<", "  2049 ($0801)", "11", "00", "Application", "91653"};
    EXPECT_EQ(dir.rows[0].text, first);
    // Type 0x42 lacks the closed bit 0x80, so the start column stays empty although the block is
    // the one the first row reads. In the name, 0xA0 yields no character and the X follows the
    // arrow directly. The offset is one 32-byte slot further on: 91653 + 32 = 91685.
    const std::array<std::string, kColumnCount> second = {
        " 664", "\u00a3\u2191\u2190x", "*prg<", "", "11", "00", "", "91685"};
    EXPECT_EQ(dir.rows[1].text, second);
}

TEST(DirectoryTest, TypeTexts) {
    // The low bits select the kind, a missing 0x80 puts "*" in front and a set 0x40 adds "<"
    // behind. For 0x42 that is kind 2, not closed, locked: "*prg<".
    const std::pair<uint8_t, const char*> cases[] = {
        {0x80, "del"},  {0x81, "seq"},  {0x82, "prg"},   {0x83, "usr"},  {0x84, "rel"},
        {0xC2, "prg<"}, {0x02, "*prg"}, {0x42, "*prg<"}, {0x85, "cbm"},  {0x86, "?"},
        {0x87, "?"},    {0x05, "*cbm"}, {0xC1, "seq<"},  {0x01, "*seq"}, {0xC5, "cbm<"},
    };
    for (const auto& [type, text] : cases) {
        ImageBuilder disk = ImageBuilder::D64();
        disk.SetEntry(1, 0, {.type = type, .name = "X"});
        const Listing dir = ReadListing(disk.Image());
        ASSERT_EQ(dir.rows.size(), 1u);
        // The cast makes a failure print the type as a number; a uint8_t would be streamed as a
        // character.
        EXPECT_EQ(dir.rows[0].text[kColumnType], text) << int(type);
    }
}

TEST(DirectoryTest, StartOnlyForReadablePrgBlocks) {
    ImageBuilder disk = ImageBuilder::D64();
    // The sv suffix keeps the leading zero byte, at which a plain C string would end. The bytes 00
    // C0 give $C000, or 49152.
    disk.WriteChain({{1, 0}}, test::Bytes("\x00\xc0"sv));
    disk.SetEntry(1, 0, {.type = 0x82, .first = {0, 0}, .name = "TRACK0"});    // reads track 1
    disk.SetEntry(1, 1, {.type = 0x82, .first = {5, 21}, .name = "INVALID"});  // no such sector
    disk.SetEntry(1, 2, {.type = 0x82, .first = {40, 0}, .name = "SIDE2"});    // beyond a D64
    disk.SetEntry(1, 3, {.type = 0x81, .first = {1, 0}, .name = "SEQ"});
    const Listing dir = ReadListing(disk.Image());
    ASSERT_EQ(dir.rows.size(), 4u);
    EXPECT_EQ(dir.rows[0].text[kColumnStart], " 49152 ($C000)");
    EXPECT_EQ(dir.rows[1].text[kColumnStart], "");
    EXPECT_EQ(dir.rows[2].text[kColumnStart], "");
    EXPECT_EQ(dir.rows[3].text[kColumnStart], "");
    // A start block outside the image blanks only the load address; the track is still shown as
    // stored, 40 being 0x28.
    EXPECT_EQ(dir.rows[2].text[kColumnTrack], "28");
}

// A G64 or G71 block that did not decode holds no load address, whatever its bytes read as; a
// first directory block that did not decode makes the directory unreadable.
TEST(DirectoryTest, BlocksThatDidNotDecode) {
    ImageBuilder disk = ImageBuilder::D64();
    disk.WriteChain({{2, 0}}, test::Bytes("\x01\x08"sv));
    disk.SetEntry(1, 0, {.type = 0x82, .first = {2, 0}, .name = "UNDECODED"});
    DiskImage image = disk.Image();
    image.format = disk::ImageFormat::G64;
    // One error slot per block, all clear at first. The bytes never change below, so each
    // different result comes from the error slots alone.
    image.errors.assign(disk::kD64Size / disk::kBlockSize, disk::SectorError::None);
    // Turns a track and sector into an index into the error slots. Tracks 1 to 17 hold 21 sectors
    // each, so 2/0 is index 21 and 18/1 is 17 * 21 + 1 = 358.
    const auto blockOf = [](int track, int sector) {
        return static_cast<size_t>(disk::SectorOffset(track, sector) / disk::kBlockSize);
    };
    EXPECT_EQ(ReadListing(image).rows.at(0).text[kColumnStart], "  2049 ($0801)");
    EXPECT_FALSE(disk::ReadDirectory(image).directoryUnreadable);

    image.errors[blockOf(2, 0)] = disk::SectorError::DataChecksum;
    // The entry itself is still listed; only the start column goes blank, and the directory still
    // counts as readable.
    EXPECT_EQ(ReadListing(image).rows.at(0).text[kColumnStart], "");
    EXPECT_FALSE(disk::ReadDirectory(image).directoryUnreadable);

    image.errors[blockOf(18, 1)] = disk::SectorError::HeaderNotFound;
    EXPECT_TRUE(disk::ReadDirectory(image).directoryUnreadable);
}

TEST(DirectoryTest, SkipsEmptyAndScratchedEntries) {
    ImageBuilder disk = ImageBuilder::D64();
    disk.SetEntry(1, 0, {.type = 0x00, .name = "SCRATCHED"});
    disk.SetEntry(1, 1, {.type = 0x82, .name = "\x01X"});
    disk.SetEntry(1, 2, {.type = 0x82, .name = ""});
    // Clears the first name byte of slot 2: slots are 32 bytes long and the name starts at byte 5.
    disk.BlockAt(18, 1)[32 * 2 + 5] = 0x00;
    disk.SetEntry(1, 3, {.type = 0x80, .name = "KEPT"});
    const Listing dir = ReadListing(disk.Image());
    ASSERT_EQ(dir.rows.size(), 1u);
    EXPECT_EQ(dir.rows[0].text[kColumnFileName], "kept");
    EXPECT_EQ(dir.rows[0].text[kColumnType], "del");
    // Skipped slots still take up their space, so the offset is that of slot 3: 91648 + 3 * 32 + 5
    // = 91749.
    EXPECT_EQ(dir.rows[0].text[kColumnOffset], "91749");
}

TEST(DirectoryTest, GeosDiskSwapsCase) {
    ImageBuilder disk = ImageBuilder::D64("MY DISK");
    // The signature at byte 0xAD of the header block is what makes ReadDirectory report a GEOS
    // disk.
    std::copy_n("GEOS", 4, disk.BlockAt(18, 0) + 0xAD);
    disk.SetEntry(1, 0, {.name = "Ab\xc1"});
    const Listing dir = ReadListing(disk.Image());
    EXPECT_TRUE(dir.geosDisk);
    EXPECT_EQ(dir.diskName, "MY DISK         ");
    ASSERT_EQ(dir.rows.size(), 1u);
    // Byte 0x41 shows as "A" here, where other disks show "a", and 0xC1 shows as "a". The disk
    // name above keeps its usual upper case.
    EXPECT_EQ(dir.rows[0].text[kColumnFileName], "Aba");
}

// Fills directory block `sector` with eight entries named by `tag` and links it on.
void FillBlock(ImageBuilder& disk, int sector, char tag, int nextTrack, int nextSector) {
    for (int slot = 0; slot < 8; ++slot) {
        // Static storage keeps the name strings alive after the call. The table has room for
        // sectors 0 to 18, those of track 18; a higher sector would index past its end.
        static std::string names[19][8];
        names[sector][slot] = std::string(1, tag) + std::to_string(slot);
        disk.SetEntry(sector, slot, {.name = names[sector][slot]});
    }
    disk.SetLink({18, sector}, nextTrack, nextSector);
}

std::string Names(const Listing& dir) {
    std::string names;
    for (const DirRow& row : dir.rows)
        names += row.text[kColumnFileName] + " ";
    // Each name is followed by a blank, so the expected strings end in one too.
    return names;
}

TEST(DirectoryTest, TrackAbove70SkipsTheRestOfItsBlockAndFails) {
    ImageBuilder disk = ImageBuilder::D64();
    FillBlock(disk, 1, 'A', 18, 4);
    FillBlock(disk, 4, 'B', 18, 7);
    FillBlock(disk, 7, 'C', 0, 0xFF);
    // Byte 3 of a slot is the file's start track; 0x47 is 71, one above the highest track
    // accepted. Slot 2 of the middle block is hit, so b0 and b1 stay, b2 to b7 are lost, and the
    // walk still follows the link to the C block.
    disk.BlockAt(18, 4)[32 * 2 + 3] = 0x47;
    const Listing dir = ReadListing(disk.Image());
    EXPECT_FALSE(dir.ok);
    EXPECT_EQ(Names(dir), "a0 a1 a2 a3 a4 a5 a6 a7 b0 b1 c0 c1 c2 c3 c4 c5 c6 c7 ");
    // Row 8 is b0, the first entry of 18/4, which lies three sectors after 18/1.
    EXPECT_EQ(dir.rows[8].text[kColumnOffset], std::to_string(91648 + 3 * 256 + 5));
}

TEST(DirectoryTest, WalkEndsAtTheLastBlockBadLinksAndLoops) {
    // In turn: the header block, a block already read, the usual end mark, another track, and two
    // sectors past 18, the last on track 18. Each must stop the walk after the B block without
    // adding or losing a row.
    const struct {
        int track, sector;
    } endings[] = {{18, 0}, {18, 1}, {18, 0xFF}, {17, 4}, {18, 19}, {18, 200}};
    for (const auto& end : endings) {
        ImageBuilder disk = ImageBuilder::D64();
        FillBlock(disk, 1, 'A', 18, 4);
        FillBlock(disk, 4, 'B', end.track, end.sector);
        EXPECT_EQ(Names(ReadListing(disk.Image())),
                  "a0 a1 a2 a3 a4 a5 a6 a7 b0 b1 b2 b3 b4 b5 b6 b7 ")
            << end.track << "/" << end.sector;
    }
    ImageBuilder loop = ImageBuilder::D64();
    FillBlock(loop, 1, 'A', 18, 4);
    // The block links to itself and must be read once only: 2 blocks of 8 entries make 16 rows.
    FillBlock(loop, 4, 'B', 18, 4);
    EXPECT_EQ(ReadListing(loop.Image()).rows.size(), 16u);
}

TEST(DirectoryTest, EveryDirectorySectorChainedStaysWithinTheTables) {
    ImageBuilder disk = ImageBuilder::D64();
    FillBlock(disk, 1, 'A', 18, 2);
    for (int sector = 2; sector <= 18; ++sector) {
        // Sector 18 links back to 2, so the chain covers sectors 1 to 18 and then loops. Reading
        // each once gives 18 * 8 = 144 rows.
        FillBlock(disk, sector, 'A', 18, sector == 18 ? 2 : sector + 1);
    }
    const Listing dir = ReadListing(disk.Image());
    EXPECT_EQ(dir.rows.size(), 144u);
    EXPECT_LE(dir.rows.size(), static_cast<size_t>(kMaxDirectoryRows));
}

TEST(DirectoryTest, ShortImageReadsOnlyWhatItHolds) {
    ImageBuilder disk = ImageBuilder::D64("SHORT");
    FillBlock(disk, 1, 'A', 18, 4);
    FillBlock(disk, 4, 'B', 0, 0xFF);
    std::vector<uint8_t> bytes = disk.bytes();
    // The sizes end two bytes into the header block, one byte short of the end of 18/1, exactly at
    // its end, and beyond the end of 18/4 at 92672.
    for (const size_t size :
         {size_t(91394), size_t(91648 + 255), size_t(91648 + 256), size_t(92800)}) {
        const DiskImage image =
            test::LoadedImage(std::vector<uint8_t>(bytes.begin(), bytes.begin() + size));
        const Listing dir = ReadListing(image);
        // A directory block counts only when the image holds all of it: 91903 bytes give no rows,
        // 91904 give 8.
        const size_t expectedRows = size < 91648 + 256 ? 0 : size < 92416 ? 8 : 16;
        EXPECT_EQ(dir.rows.size(), expectedRows) << size;
        EXPECT_EQ(dir.diskName, size < kHeaderOffset + 0x91 ? "" : "SHORT           ");
    }
}

}  // namespace
}  // namespace varnello::viewer
