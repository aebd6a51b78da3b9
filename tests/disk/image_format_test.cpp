// The format registry: each row's disks agree with the drive's zones, and each extension names
// its row.
#include "disk/image_format.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "disk/geometry.h"

namespace varnello::disk {
namespace {

TEST(FormatRegistryTest, EachDiskSizeIsTheBlocksOfItsTracks) {
    for (const FormatInfo& row : Formats()) {
        for (const DiskFormat& disk : row.disks) {
            SCOPED_TRACE(std::string(row.name) + " of " + std::to_string(disk.tracks) + " tracks");
            uint64_t bytes = 0;
            for (int track = 1; track <= disk.tracks; ++track) {
                ASSERT_GT(SectorsOnTrack(disk.layout, track), 0) << track;
                bytes += static_cast<uint64_t>(SectorsOnTrack(disk.layout, track)) * kBlockSize;
            }
            EXPECT_EQ(disk.size, bytes);
            EXPECT_EQ(disk.sizeWithErrors, bytes + bytes / kBlockSize);
            // Every map lies on the disk and covers tracks it has.
            for (const BlockMapPart& part : disk.blockMaps) {
                EXPECT_NE(SectorOffset(disk.layout, part.block.track, part.block.sector), -1);
                EXPECT_LE(part.lastTrack, disk.tracks);
                EXPECT_LE(
                    part.firstByte + part.bytesPerTrack * (part.lastTrack - part.firstTrack + 1),
                    kBlockSize);
            }
        }
    }
}

TEST(FormatRegistryTest, SizesChooseTheDisk) {
    struct Case {
        ImageFormat format;
        uint64_t size;
        Layout layout;
        int tracks;
    };
    const Case cases[] = {
        {ImageFormat::D64, 174848, Layout::C1571, 35},
        {ImageFormat::D64, 175531, Layout::C1571, 35},
        {ImageFormat::D64, 196608, Layout::C1541Extended, 40},
        {ImageFormat::D64, 197376, Layout::C1541Extended, 40},
        {ImageFormat::D64, 205312, Layout::C1541Extended, 42},
        {ImageFormat::D64, 206114, Layout::C1541Extended, 42},
        {ImageFormat::D64, 349696, Layout::C1571, 70},
        {ImageFormat::D71, 351062, Layout::C1571, 70},
        {ImageFormat::D71, 174848, Layout::C1571, 35},
        {ImageFormat::D71, 300000, Layout::C1571, 35},  // an odd size reads as one side
        {ImageFormat::G64, 333744, Layout::C1541Extended, 42},
        {ImageFormat::X64, 174912, Layout::C1571, 35},  // a D64 behind 64 bytes of header
        {ImageFormat::X64, 196672, Layout::C1541Extended, 40},
        {ImageFormat::X64, 174848, Layout::C1571, 35},
        {ImageFormat::D82, 1066496, Layout::C8250, 154},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(FormatName(c.format)) + " of " + std::to_string(c.size));
        const std::optional<DiskFormat> disk = DiskFormatOf(c.format, c.size);
        ASSERT_TRUE(disk);
        EXPECT_EQ(disk->layout, c.layout);
        EXPECT_EQ(disk->tracks, c.tracks);
    }
    EXPECT_FALSE(DiskFormatOf(ImageFormat::T64, 1000));
}

TEST(FormatRegistryTest, EveryExtensionNamesItsRow) {
    for (const FormatInfo& row : Formats()) {
        for (const std::string_view pattern : row.extensions) {
            std::string name = "disk." + std::string(pattern);
            for (char& c : name)
                c = c == '#' ? '7' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            EXPECT_EQ(ImageFormatOf(name), row.format) << name;
        }
        EXPECT_EQ(&FormatInfoOf(row.format), &row);
    }
    // Disk images are not PC64 files of deleted files; a P64 is a flux recording, not read.
    EXPECT_EQ(ImageFormatOf("a.d64"), ImageFormat::D64);
    EXPECT_EQ(ImageFormatOf("a.d82"), ImageFormat::D82);
    EXPECT_EQ(ImageFormatOf("a.d83"), ImageFormat::P00);
    EXPECT_EQ(ImageFormatOf("a.p64"), std::nullopt);
    EXPECT_EQ(FormatNotReadOf("a.P64"), FormatNotRead::P64);
    EXPECT_EQ(FormatNotReadOf("a.p00"), std::nullopt);
    EXPECT_EQ(ImageFormatOf("a.zip"), std::nullopt);
    EXPECT_EQ(ImageFormatOf("d64"), std::nullopt);
}

// Zipcode parts are named by their prefix alone, before any extension the name has.
TEST(FormatRegistryTest, ZipcodePrefixNamesTheFormat) {
    const std::pair<const char*, std::optional<ImageFormat>> cases[] = {
        {"1!game", ImageFormat::Zipcode},
        {"dir/4!GAME", ImageFormat::Zipcode},
        {"2!game.d64", ImageFormat::Zipcode},
        {"3!game.prg", ImageFormat::Zipcode},
        {"1!", std::nullopt},
        {"5!game", std::nullopt},
        {"0!game.d64", ImageFormat::D64},
        {"1!/game.d64", ImageFormat::D64},
        {"x1!game.prg", ImageFormat::Prg},
        {"1_game", std::nullopt},
    };
    for (const auto& [name, format] : cases)
        EXPECT_EQ(ImageFormatOf(name), format) << name;
}

std::string ResourceText(const std::string& name) {
    std::ifstream in(std::string(VARNELLO_SAMPLES_DIR) + "/../res/" + name);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The desktop's MIME package and entries name every format under its registry's MIME type.
TEST(FormatRegistryTest, DesktopFilesNameEveryMimeTypeWithItsGlob) {
    const std::string mime = ResourceText("varnello-mime.xml");
    const std::string desktop = ResourceText("varnello.desktop");
    ASSERT_FALSE(mime.empty());
    for (const FormatInfo& row : Formats()) {
        SCOPED_TRACE(row.name);
        const std::string type = row.mimeType;
        const size_t at = mime.find("<mime-type type=\"" + type + "\">");
        ASSERT_NE(at, std::string::npos);
        std::string glob = row.extensions.empty() ? std::string(row.namePrefixes.front()) + "*"
                                                  : "*." + std::string(row.extensions.front());
        for (size_t hash; (hash = glob.find('#')) != std::string::npos;)
            glob.replace(hash, 1, "[0-9]");
        EXPECT_LT(mime.find("<glob pattern=\"" + glob + "\"/>", at), mime.find("</mime-type>", at));
        EXPECT_NE(desktop.find(type + ";"), std::string::npos);
    }
}

}  // namespace
}  // namespace varnello::disk
