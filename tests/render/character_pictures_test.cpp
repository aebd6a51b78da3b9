// Character sets, sprites and PETSCII screens as pictures: files built from a known picture
// decode back to it; files whose load address and name do not say so are no picture.
#include "render/character_pictures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "render/commodore_chars.h"
#include "support/cli_runner.h"
#include "support/corpus.h"

namespace varnello::render {
namespace {

// Multicolour bit pairs 00, 01, 10 and 11 are drawn black, grey, light grey and white.
constexpr uint8_t kPairColours[4] = {0, 12, 15, 1};
constexpr uint8_t kGap = 11;

// A cell whose rows spell the code it was asked for, so that each cell shows which character
// was drawn.
GlyphRows FakeGlyph(char32_t code) {
    GlyphRows rows{};
    for (size_t y = 0; y < rows.size(); ++y)
        rows[y] = static_cast<uint8_t>((code >> (y % 3 * 8)) ^ (y * 0x1D));
    return rows;
}

// The test's picture: the value (a bit, or a bit pair in multicolour) of each pixel of cell
// `cell`, varied enough that a misplaced byte or pixel shows; cell 32 is blank, as a font's
// space is.
int PatternValue(size_t cell, int x, int y, bool multicolour) {
    if (cell == 32)
        return 0;
    const auto value =
        static_cast<int>((cell * 7 + static_cast<size_t>(x) * 3 + static_cast<size_t>(y) * 5 +
                          cell * static_cast<size_t>(y)) %
                         11);
    return multicolour ? value % 4 : value % 2;
}

uint8_t PatternColour(size_t cell, int x, int y, bool multicolour) {
    const int value = PatternValue(cell, multicolour ? x / 2 : x, y, multicolour);
    return multicolour ? kPairColours[value] : static_cast<uint8_t>(value);
}

// The bytes of `width` x `height` cells (character: 8 x 8, one byte a row; sprite: 24 x 21,
// three bytes a row and a spare byte when `record` is 64) holding the pattern.
std::vector<uint8_t> PatternBytes(size_t cells, int width, int height, size_t record,
                                  bool multicolour) {
    std::vector<uint8_t> bytes;
    for (size_t cell = 0; cell < cells; ++cell) {
        for (int y = 0; y < height; ++y) {
            for (int column = 0; column < width / 8; ++column) {
                uint8_t byte = 0;
                if (multicolour) {
                    for (int pair = 0; pair < 4; ++pair)
                        byte |= static_cast<uint8_t>(PatternValue(cell, column * 4 + pair, y, true)
                                                     << (6 - 2 * pair));
                } else {
                    for (int bit = 0; bit < 8; ++bit)
                        byte |= static_cast<uint8_t>(PatternValue(cell, column * 8 + bit, y, false)
                                                     << (7 - bit));
                }
                bytes.push_back(byte);
            }
        }
        bytes.resize(bytes.size() + record - static_cast<size_t>(width / 8 * height), 0xA5);
    }
    return bytes;
}

TEST(CharacterPictures, CharacterSetsAndSpritesDecodeBackToTheirPixels) {
    struct Case {
        const char* what;
        std::optional<int> loadAddress;
        std::string name;
        bool sprites;
        size_t cells;
        size_t record;
        size_t spare;  // bytes after the last cell
        bool multicolour;
        const char* format;
        int width;
        int height;
    };
    const Case cases[] = {
        {"host font, no address", std::nullopt, "IRON.FNT", false, 64, 8, 0, false, "Character set",
         143, 35},
        {"PETSCII font name", 0xC000, "FONT 1", false, 128, 8, 0, false, "Character set", 143, 71},
        {"set at $3800 by address", 0x3800, "ABC", false, 256, 8, 0, false, "Character set", 143,
         143},
        {"spare bytes after the set", 0x2000, "", false, 256, 8, 2, false, "Character set", 143,
         143},
        {"two multicolour sets", 0x2800, "multicolor.chr", false, 512, 8, 0, true,
         "Character set (multicolour)", 143, 287},
        {"shifted PETSCII name", 0x4000, "\xD3\xD0\xD2\xC9\xD4\xC5\xD3", true, 3, 64, 0, false,
         "Sprites", 74, 21},
        {"host .spr", std::nullopt, "ship.spr", true, 3, 64, 0, false, "Sprites", 74, 21},
        {"63-byte records", 0x2000, "X.MOB", true, 5, 63, 0, false, "Sprites", 124, 21},
        {"last spare byte missing", 0x2000, "X.MBF", true, 9, 64, 0, false, "Sprites", 199, 43},
        {"multicolour, two rows", 0x3000, "MULTI SPRITES", true, 10, 64, 0, true,
         "Sprites (multicolour)", 199, 43},
        {"tape buffer", 0x0340, "", true, 3, 64, 0, false, "Sprites", 74, 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int cellWidth = c.sprites ? 24 : 8;
        const int cellHeight = c.sprites ? 21 : 8;
        const int perRow = c.sprites ? 8 : 16;
        std::vector<uint8_t> data =
            PatternBytes(c.cells, cellWidth, cellHeight, c.record, c.multicolour);
        data.resize(data.size() + c.spare, 0xEE);
        if (std::string_view(c.what) == "last spare byte missing")
            data.pop_back();
        const PictureInput file{c.loadAddress, data, c.name};
        const std::optional<IndexedPicture> picture =
            DecodeCharacterPicture(file, false, FakeGlyph);
        ASSERT_TRUE(picture.has_value());
        EXPECT_EQ(picture->format, c.format);
        EXPECT_TRUE(picture->complete);
        ASSERT_EQ(picture->width, c.width);
        ASSERT_EQ(picture->height, c.height);
        ASSERT_EQ(picture->pixels.size(), static_cast<size_t>(c.width * c.height));
        const auto at = [&](int x, int y) {
            return picture->pixels[static_cast<size_t>(y * c.width + x)];
        };
        for (size_t cell = 0; cell < c.cells; ++cell) {
            const int left = static_cast<int>(cell) % perRow * (cellWidth + 1);
            const int top = static_cast<int>(cell) / perRow * (cellHeight + 1);
            for (int y = 0; y < cellHeight; ++y) {
                for (int x = 0; x < cellWidth; ++x)
                    ASSERT_EQ(at(left + x, top + y), PatternColour(cell, x, y, c.multicolour))
                        << "cell " << cell << " at " << x << "," << y;
            }
            // The gap to the right of and below each cell.
            if (left + cellWidth < c.width) {
                EXPECT_EQ(at(left + cellWidth, top), kGap);
            }
            if (top + cellHeight < c.height) {
                EXPECT_EQ(at(left, top + cellHeight), kGap);
            }
        }
    }
}

TEST(CharacterPictures, ScreensDrawEachCodesCharacterInItsColour) {
    struct Case {
        const char* what;
        std::optional<int> loadAddress;
        const char* name;
        bool withColour;
        bool colourFirst;
        bool lowerUpper;
    };
    const Case cases[] = {
        {"screen RAM, no colour", 0x0400, "TITLE", false, false, false},
        {"lower/upper case set", 0x0400, "TITLE", false, false, true},
        {"screen then colour", 0xC000, "LOGO", true, false, false},
        {"colour then screen", 0x3000, "LOGO", true, true, true},
        {"any address with a name", 0x1234, "petscii art", true, false, false},
        {"host .pet, no address", std::nullopt, "art.pet", false, false, false},
    };
    std::vector<uint8_t> codes(1000);
    std::vector<uint8_t> colours(1000);
    for (size_t i = 0; i < codes.size(); ++i) {
        codes[i] = static_cast<uint8_t>(i * 13 + i / 40);  // every code, reverse ones too
        colours[i] = static_cast<uint8_t>(i * 7 / 3 % 16);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> data = c.colourFirst ? colours : codes;
        if (c.withColour) {
            const std::vector<uint8_t>& second = c.colourFirst ? codes : colours;
            data.insert(data.end(), second.begin(), second.end());
        }
        const PictureInput file{c.loadAddress, data, c.name};
        const std::optional<IndexedPicture> picture =
            DecodeCharacterPicture(file, c.lowerUpper, FakeGlyph);
        ASSERT_TRUE(picture.has_value());
        EXPECT_EQ(picture->format, "PETSCII screen");
        EXPECT_TRUE(picture->complete);
        ASSERT_EQ(picture->width, 320);
        ASSERT_EQ(picture->height, 400);
        const CharacterSet set = c.lowerUpper ? CharacterSet::LowerUpper : CharacterSet::Graphics;
        for (size_t cell = 0; cell < 1000; ++cell) {
            const CommodoreGlyph glyph = ScreenCodeGlyph(codes[cell], set);
            EXPECT_EQ(glyph.reverse, codes[cell] >= 0x80);
            const GlyphRows rows = FakeGlyph(glyph.code);
            const uint8_t ink = c.withColour ? colours[cell] : 14;
            for (int y = 0; y < 16; ++y) {
                for (int x = 0; x < 8; ++x) {
                    const bool inked =
                        (rows[static_cast<size_t>(y)] >> (7 - x) & 1) != glyph.reverse;
                    const size_t pixel =
                        static_cast<size_t>((static_cast<int>(cell / 40) * 16 + y) * 320 +
                                            static_cast<int>(cell % 40) * 8 + x);
                    ASSERT_EQ(picture->pixels[pixel], inked ? ink : 6)
                        << "cell " << cell << " at " << x << "," << y;
                }
            }
        }
    }
}

// A program or data file is not taken for a picture because its length fits.
TEST(CharacterPictures, FilesWithoutAddressOrNameHintAreNoPicture) {
    struct Case {
        const char* what;
        std::optional<int> loadAddress;
        const char* name;
        size_t length;
    };
    const Case cases[] = {
        {"BASIC program of a set's length", 0x0801, "GAME", 2048},
        {"set where the chip sees ROM", 0x1800, "LOGO", 4096},
        {"set under I/O", 0xD000, "DATA", 2048},
        {"set with too many spare bytes", 0x2000, "DATA", 2048 + 9},
        {"part of a set by address alone", 0x2000, "DATA", 1024},
        {"machine code of a set's length", 0xC000, "ML", 4096},
        {"screen's length off a screen boundary", 0x0801, "GAME", 1000},
        {"screen without address or name", std::nullopt, "file.bin", 1000},
        {"screen codes alone away from $0400", 0xC000, "DATA", 1000},
        {"a table of a screen's and colours' length", 0xC000, "SINUS", 2000},
        {"sprites outside the tape buffer", 0xC000, "DATA", 192},
        {"sprites past the tape buffer", 0x03C0, "", 128},
        {"font name, longer than two sets", 0x2000, "FONT", 4096 + 9},
        {"sprite name, less than a sprite", 0x2000, "SPRITE", 62},
        {"font name, no data", 0x2000, "FONT", 0},
    };
    const std::vector<uint8_t> bytes(5000, 0x5A);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PictureInput file{c.loadAddress, std::span(bytes).first(c.length), c.name};
        EXPECT_FALSE(DecodeCharacterPicture(file, false, FakeGlyph).has_value());
    }
}

// A file cut short shows what it holds, the rest in the background, and says it is not complete.
TEST(CharacterPictures, AShortFileDrawsWhatItHolds) {
    const std::vector<uint8_t> ones(2000, 0xFF);
    // 100 characters of a named font: the grid of a whole set, 100 characters inked.
    std::optional<IndexedPicture> font =
        DecodeCharacterPicture({0x2000, std::span(ones).first(800), "FONT"}, false, FakeGlyph);
    ASSERT_TRUE(font.has_value());
    EXPECT_FALSE(font->complete);
    EXPECT_EQ(font->height, 71);
    EXPECT_EQ(font->pixels[static_cast<size_t>(6 * 9 * 143 + 3 * 9)], 1);  // character 99
    EXPECT_EQ(font->pixels[static_cast<size_t>(6 * 9 * 143 + 4 * 9)], 0);  // character 100
    // A screen saved one byte short: reverse blanks, all ink but the last cell, which stays blue.
    const std::vector<uint8_t> reverseSpaces(999, 0xA0);
    const GlyphSource blank = [](char32_t) { return GlyphRows{}; };
    std::optional<IndexedPicture> screen =
        DecodeCharacterPicture({0x0400, reverseSpaces, "TITLE"}, false, blank);
    ASSERT_TRUE(screen.has_value());
    EXPECT_FALSE(screen->complete);
    EXPECT_EQ(screen->pixels[static_cast<size_t>(399 * 320 + 311)], 14);  // cell 998
    EXPECT_EQ(screen->pixels[static_cast<size_t>(399 * 320 + 312)], 6);   // cell 999
    // One sprite and part of a second.
    std::optional<IndexedPicture> sprites =
        DecodeCharacterPicture({0x2000, std::span(ones).first(100), "A.SPR"}, false, FakeGlyph);
    ASSERT_TRUE(sprites.has_value());
    EXPECT_FALSE(sprites->complete);
    EXPECT_EQ(sprites->width, 49);
    EXPECT_EQ(sprites->pixels[static_cast<size_t>(11 * 49 + 25 + 23)], 1);  // row 11: byte 36 of 36
    EXPECT_EQ(sprites->pixels[static_cast<size_t>(12 * 49 + 25)], 0);       // row 12: missing
}

TEST(CharacterPictures, CorpusSetsAndSpritesDecode) {
    const std::vector<std::string> files =
        test::FilesOf(std::filesystem::path(VARNELLO_CORPUS_DIR).parent_path() / "corpus-pictures");
    if (files.empty())
        GTEST_SKIP() << "no corpus pictures";
    struct Expected {
        const char* format;
        int width;
        int height;
    };
    // Every other file of the folder is a bitmap picture, or a Logo Painter logo (MYLOGOV2.GFX,
    // lp3logo.lp3: screen codes at $1800 and a set at $2000 in one file), and no character
    // picture.
    const std::map<std::string, Expected> expected = {
        {"IRON-PL.FNT", {"Character set", 143, 35}},
        {"font hires.fnt", {"Character set", 143, 35}},
        {"font multicolor.fnt", {"Character set (multicolour)", 143, 71}},
        {"LEONARDO.FNB", {"Character set", 143, 143}},
        {"wis.fnb", {"Character set", 143, 143}},
        {"ROZNE.MOB", {"Sprites", 199, 43}},
        {"TFIGHT.MOB", {"Sprites", 199, 175}},
        {"SWISS.MBF", {"Sprites", 199, 175}},
    };
    size_t found = 0;
    for (const std::string& path : files) {
        const std::string name = std::filesystem::path(path).filename().string();
        SCOPED_TRACE(name);
        const std::string bytes = test::ReadFileBytes(path);
        ASSERT_GE(bytes.size(), 2u);
        const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
        const PictureInput file{data[0] | data[1] << 8, std::span(data + 2, bytes.size() - 2),
                                name};
        const std::optional<IndexedPicture> picture =
            DecodeCharacterPicture(file, false, FakeGlyph);
        const auto wanted = expected.find(name);
        if (wanted == expected.end()) {
            EXPECT_FALSE(picture.has_value()) << picture->format;
            continue;
        }
        ++found;
        ASSERT_TRUE(picture.has_value());
        EXPECT_EQ(picture->format, wanted->second.format);
        EXPECT_EQ(picture->width, wanted->second.width);
        EXPECT_EQ(picture->height, wanted->second.height);
        EXPECT_TRUE(picture->complete);
    }
    EXPECT_EQ(found, expected.size());
}

// A title screen on a disk of the corpus, saved from $0400 one byte short of its end.
TEST(CharacterPictures, CorpusTitleScreenDecodes) {
    const std::string image = std::string(VARNELLO_CORPUS_DIR) +
                              "/../corpus-formats/libsidplayfp_VICE-testprogs__modplay64.d81";
    if (!std::filesystem::exists(image))
        GTEST_SKIP() << "no " << image;
    const test::ProcessResult run = test::RunCli({"cat", "--yes", image, "8"});
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.out.size(), 1001u);
    const auto* bytes = reinterpret_cast<const uint8_t*>(run.out.data());
    const PictureInput file{bytes[0] | bytes[1] << 8, std::span(bytes + 2, 999), "mp64.screen"};
    const std::optional<IndexedPicture> picture = DecodeCharacterPicture(file, true, FakeGlyph);
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->format, "PETSCII screen");
    EXPECT_EQ(picture->width, 320);
    EXPECT_EQ(picture->height, 400);
    EXPECT_FALSE(picture->complete);
}

}  // namespace
}  // namespace varnello::render
