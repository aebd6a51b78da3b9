// varnello-thumbnailer: the directory as the machine lists it, drawn into a PNG file of the size
// a file manager asks for; nothing written for an image that cannot be read.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "platform/posix_image_reader.h"
#include "support/cli_runner.h"
#include "support/corpus.h"
#include "support/host_archive_writer.h"
#include "support/image_builder.h"
#include "support/png_check.h"
#include "thumbnailer/directory_screen.h"
#include "viewer/image_listing.h"

namespace varnello::test {
namespace {

ProcessResult RunThumbnailer(const std::vector<std::string>& args) {
    return RunProcess(VARNELLO_THUMBNAILER, args);
}

bool HaveFonts() {
    return std::filesystem::exists(VARNELLO_UNIFONT_DIR "/unifont.otf") &&
           std::filesystem::exists(VARNELLO_UNIFONT_DIR "/unifont_upper.otf");
}

// The files of a folder, to see that no temporary file is left behind.
size_t FileCount(const std::string& folder) {
    size_t count = 0;
    for ([[maybe_unused]] const auto& item : std::filesystem::directory_iterator(folder))
        ++count;
    return count;
}

TEST(ThumbnailerTest, WritesAPngOfTheAskedSizeForEveryImageAndContainer) {
    if (!HaveFonts())
        GTEST_SKIP() << "no Unifont fonts in " << VARNELLO_UNIFONT_DIR;
    std::vector<std::string> files = CorpusFiles();
    const std::vector<std::string> others = CorpusFormatFiles();
    files.insert(files.end(), others.begin(), others.end());
    if (files.empty())
        GTEST_SKIP() << "no corpus images in " << VARNELLO_CORPUS_DIR;
    const std::string folder = TempFolder();
    const std::string out = folder + "/thumb.png";
    for (const std::string& file : files) {
        for (const uint32_t size : {128u, 256u}) {
            SCOPED_TRACE(file + " at " + std::to_string(size));
            std::filesystem::remove(out);
            const ProcessResult run = RunThumbnailer({"-s", std::to_string(size), file, out});
            ASSERT_EQ(run.status, 0) << run.err;
            uint32_t width = 0;
            uint32_t height = 0;
            ExpectPng(ReadFileBytes(out), &width, &height);
            EXPECT_EQ(std::max(width, height), size);
            EXPECT_EQ(FileCount(folder), 1u);
        }
    }
}

// An archive is drawn as its first image: the same picture as that image's.
TEST(ThumbnailerTest, AnArchiveIsDrawnAsItsFirstImage) {
    const std::vector<std::string> images = CorpusImages();
    if (!HaveFonts() || images.size() < 2)
        GTEST_SKIP() << "no Unifont fonts or corpus images";
    const std::string folder = TempFolder();
    const std::string zip = folder + "/set.zip";
    ASSERT_TRUE(WriteHostArchive(zip, "zip",
                                 {{"notes.txt", "no image"},
                                  {"first.d64", ReadFileBytes(images[0])},
                                  {"second.d64", ReadFileBytes(images[1])}}));
    ASSERT_EQ(RunThumbnailer({"-s", "128", images[0], folder + "/plain.png"}).status, 0);
    const ProcessResult run = RunThumbnailer({"-s", "128", zip, folder + "/zip.png"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadFileBytes(folder + "/zip.png"), ReadFileBytes(folder + "/plain.png"));
}

// The screen is 27 cells of 8 x 16 pixels wide inside a 16-pixel border (248 pixels) and one
// line a row, at most 25 of them; at its own width nothing is scaled.
TEST(ThumbnailerTest, ThePictureHoldsOneRowALineUpToAScreenful) {
    const std::string folder = TempFolder();
    const struct {
        int entries;
        uint32_t height;
    } cases[] = {{0, 2 * 16 + 32}, {3, 5 * 16 + 32}, {23, 25 * 16 + 32}, {30, 25 * 16 + 32}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entries);
        ImageBuilder disk = ImageBuilder::D64();
        for (int i = 0; i < c.entries; ++i) {
            const int sector = i < 8 ? 1 : i < 16 ? 4 : i < 24 ? 7 : 10;
            disk.SetEntry(sector, i % 8, {.first = {17, 0}, .name = "FILE"});
        }
        disk.SetLink({18, 1}, c.entries > 8 ? 18 : 0, c.entries > 8 ? 4 : 255);
        disk.SetLink({18, 4}, c.entries > 16 ? 18 : 0, c.entries > 16 ? 7 : 255);
        disk.SetLink({18, 7}, c.entries > 24 ? 18 : 0, c.entries > 24 ? 10 : 255);
        const std::string image = disk.Save("list.d64");
        const std::string out = folder + "/list.png";
        const ProcessResult run = RunThumbnailer({"-s", "248", image, out});
        ASSERT_EQ(run.status, 0) << run.err;
        uint32_t width = 0;
        uint32_t height = 0;
        ExpectPng(ReadFileBytes(out), &width, &height);
        if (c.height <= 248) {
            EXPECT_EQ(width, 248u);
            EXPECT_EQ(height, c.height);
        } else {
            EXPECT_EQ(width, 248u * 248u / c.height);
            EXPECT_EQ(height, 248u);
        }
    }
}

// A loose program file of a picture format is drawn as its picture (320 x 200), not as the
// directory of its one file.
TEST(ThumbnailerTest, ALoosePictureFileIsDrawnAsItsPicture) {
    if (!HaveFonts())
        GTEST_SKIP() << "no Unifont fonts in " << VARNELLO_UNIFONT_DIR;
    const std::string folder = TempFolder();
    std::vector<uint8_t> hires = {0x00, 0x20};  // a hires bitmap and its screen at $2000
    hires.resize(2 + 9000, 0x10);
    const std::string picture = WriteFile("hires.prg", hires);
    const std::string program = WriteFile("code.prg", std::vector<uint8_t>{0x00, 0xC0, 0x60});
    for (const auto& [file, isPicture] : {std::pair{picture, true}, std::pair{program, false}}) {
        SCOPED_TRACE(file);
        const std::string out = folder + "/out.png";
        const ProcessResult run = RunThumbnailer({"-s", "320", file, out});
        ASSERT_EQ(run.status, 0) << run.err;
        uint32_t width = 0;
        uint32_t drawnHeight = 0;
        ExpectPng(ReadFileBytes(out), &width, &drawnHeight);
        EXPECT_EQ(width, 320u);
        EXPECT_EQ(drawnHeight == 200u, isPicture) << drawnHeight;
    }
}

// At its own size the picture shows the machine's colours: a light-blue border, blue paper, light
// blue ink, and the header's paper light blue from its opening quote on.
TEST(ThumbnailerTest, DrawsTheMachinesColoursAndReverseHeader) {
    if (!HaveFonts())
        GTEST_SKIP() << "no Unifont fonts in " << VARNELLO_UNIFONT_DIR;
    const std::string image = ImageBuilder::D64().Save("colours.d64");
    const std::string out = TempFolder() + "/colours.png";
    ASSERT_EQ(RunThumbnailer({"-s", "248", image, out}).status, 0);
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> rgb;
    ExpectPng(ReadFileBytes(out), &width, &height, &rgb);
    ASSERT_EQ(width, 248u);
    ASSERT_EQ(height, 64u);
    const auto colour = [&](uint32_t x, uint32_t y) {
        const size_t at = (static_cast<size_t>(y) * width + x) * 3;
        return rgb[at] << 16 | rgb[at + 1] << 8 | rgb[at + 2];
    };
    // How many pixels of the cell at `column`, `row` are light blue; the rest must be blue.
    const auto lightPixels = [&](int column, int row) {
        int light = 0;
        for (uint32_t y = 0; y < 16; ++y) {
            for (uint32_t x = 0; x < 8; ++x) {
                const int pixel = colour(16 + 8 * column + x, 16 + 16 * row + y);
                EXPECT_TRUE(pixel == 0x6C5EB5 || pixel == 0x352879) << std::hex << pixel;
                light += pixel == 0x6C5EB5;
            }
        }
        return light;
    };
    EXPECT_EQ(colour(0, 0), 0x6C5EB5);
    EXPECT_EQ(colour(247, 63), 0x6C5EB5);
    EXPECT_EQ(lightPixels(1, 0), 0);               // the blank after "0"
    EXPECT_GT(lightPixels(0, 0), 0);               // "0" in ink
    EXPECT_GT(lightPixels(2, 0), 8 * 16 / 2);      // the reverse quote: mostly paper in ink
    EXPECT_EQ(lightPixels(4 + 9 + 1, 0), 8 * 16);  // a reverse blank of the padded name
    EXPECT_EQ(lightPixels(26, 1), 0);              // past "664 BLOCKS FREE."
    EXPECT_GT(lightPixels(0, 1), 0);
}

// The lines as text: the glyphs of the graphics set for letters, digits and marks are the
// ASCII characters themselves; a shifted space is a no-break space.
std::string LineText(const thumbnailer::ScreenLine& line, std::string* reverse) {
    std::string text;
    for (const viewer::CharacterGlyph& glyph : line) {
        text += glyph.code < 0x80 ? static_cast<char>(glyph.code) : glyph.code == 0xA0 ? ' ' : '#';
        *reverse += glyph.reverse ? 'R' : '.';
    }
    return text;
}

TEST(ThumbnailerTest, LinesAreTheMachinesListing) {
    ImageBuilder disk = ImageBuilder::D64("MY DISK", "AB");
    disk.SetEntry(1, 0, {.type = 0x82, .first = {17, 0}, .name = "HELLO", .blocks = 7});
    disk.SetEntry(1, 1, {.type = 0x01, .first = {17, 1}, .name = "DATA", .blocks = 123});
    disk.SetEntry(1, 2, {.type = 0xC3, .first = {17, 2}, .name = "0123456789ABCDEF"});
    disk.SetEntry(1, 3, {.type = 0x84, .first = {17, 3}, .name = "R\x12V", .blocks = 1000});
    const std::string image = disk.Save("lines.d64");
    platform::PosixImageReader reader;
    struct Yes : viewer::ImageEvents {
        bool Report(const viewer::ImageEvent&) override { return true; }
    } yes;
    viewer::ImageListing listing;
    ASSERT_EQ(viewer::ListImage(image, reader, yes, listing), viewer::OpenResult::Opened);
    const std::vector<thumbnailer::ScreenLine> lines = thumbnailer::DirectoryScreen(listing);
    ASSERT_EQ(lines.size(), 6u);
    std::vector<std::string> texts;
    std::vector<std::string> reverse(lines.size());
    for (size_t i = 0; i < lines.size(); ++i)
        texts.push_back(LineText(lines[i], &reverse[i]));
    EXPECT_EQ(texts[0], "0 \"MY DISK         \" AB 2A");
    EXPECT_EQ(reverse[0], ".." + std::string(24, 'R'));
    EXPECT_EQ(texts[1], "7    \"HELLO\"            PRG ");
    EXPECT_EQ(texts[2], "123  \"DATA\"            *SEQ ");
    EXPECT_EQ(texts[3], "1    \"0123456789ABCDEF\" USR<");
    // A control code in a name shows as a reverse character, as in quote mode.
    EXPECT_EQ(texts[4], "1000 \"RRV\"              REL ");
    EXPECT_EQ(reverse[4], ".......R....................");
    EXPECT_EQ(texts[5], std::to_string(listing.blocksFree) + " BLOCKS FREE.");
}

TEST(ThumbnailerTest, UnreadableImagesAndBadUsageWriteNothing) {
    const std::string folder = TempFolder();
    ImageBuilder disk = ImageBuilder::D64();
    const std::string good = disk.Save("good.d64");
    std::vector<uint8_t> small = disk.bytes();
    small.resize(100);
    const std::string tooSmall = WriteFile("small.d64", small);
    const std::string badSignature = WriteFile("bad.g64", std::vector<uint8_t>(4000, 0x55));
    const std::string notImage = WriteFile("notes.txt", std::vector<uint8_t>(174848, 0));
    const std::string out = folder + "/none.png";
    const struct {
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {{"-s", "128", tooSmall, out}, 1},
        {{"-s", "128", badSignature, out}, 1},
        {{"-s", "128", folder + "/missing.d64", out}, 1},
        {{"-s", "128", notImage, out}, 1},
        {{"-s", "128", good, folder + "/no/such/folder.png"}, 1},
        {{}, 64},
        {{good, out}, 64},
        {{"-s", "128", good}, 64},
        {{"-s", "0", good, out}, 64},
        {{"-s", "12x", good, out}, 64},
        {{"-s", "99999", good, out}, 64},
        {{"-s", "128", good, out, "extra"}, 64},
        {{"--frobnicate", "-s", "128", good, out}, 64},
        {{"-s"}, 64},
    };
    const size_t files = FileCount(folder);
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const ProcessResult run = RunThumbnailer(c.args);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_FALSE(run.err.empty());
        EXPECT_FALSE(std::filesystem::exists(out));
        EXPECT_EQ(FileCount(folder), files);
    }
    const ProcessResult help = RunThumbnailer({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Usage: varnello-thumbnailer -s SIZE INPUT OUTPUT"), std::string::npos);
}

// A doubtful image is read all the same; an existing picture of the name is replaced.
TEST(ThumbnailerTest, DoubtfulImagesAreDrawnAndOldPicturesReplaced) {
    ImageBuilder disk = ImageBuilder::D64();
    std::vector<uint8_t> bytes = disk.bytes();
    bytes.resize(bytes.size() + 100);
    const std::string doubtful = WriteFile("doubtful.d64", bytes);
    const std::string out = WriteFile("thumb.png", std::vector<uint8_t>(10, 'x'));
    const ProcessResult run = RunThumbnailer({"-s", "64", doubtful, out});
    ASSERT_EQ(run.status, 0) << run.err;
    ExpectPng(ReadFileBytes(out));
}

// Without the fonts every character but the blank is a filled cell: still a picture.
TEST(ThumbnailerTest, MissingFontsDrawFilledCells) {
    ImageBuilder disk = ImageBuilder::D64();
    const std::string image = disk.Save("nofont.d64");
    const std::string out = TempFolder() + "/nofont.png";
    ASSERT_EQ(setenv("VARNELLO_UNIFONT_DIR", "/nonexistent", 1), 0);
    const ProcessResult run = RunThumbnailer({"-s", "128", image, out});
    unsetenv("VARNELLO_UNIFONT_DIR");
    ASSERT_EQ(run.status, 0) << run.err;
    ExpectPng(ReadFileBytes(out));
}

}  // namespace
}  // namespace varnello::test
