// Character cells from the Unifont fonts: the rows a front end paints are the cell's bits, and a
// character the fonts cannot draw is a filled cell.
#include "platform/glyph_font.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace varnello::platform {
namespace {

TEST(GlyphFont, RowsAreTheCellsBitsLeftmostInBitSeven) {
    const std::string folder = VARNELLO_UNIFONT_DIR;
    if (!std::filesystem::exists(folder + "/unifont.otf") ||
        !std::filesystem::exists(folder + "/unifont_upper.otf"))
        GTEST_SKIP() << "no Unifont fonts in " << folder;
    GlyphFont font(folder + "/unifont.otf", folder + "/unifont_upper.otf");
    // A letter, a block element (the left half) and a Symbols for Legacy Computing character.
    for (const char32_t code : {U'A', U'\u258C', U'\U0001FB72'}) {
        SCOPED_TRACE(static_cast<uint32_t>(code));
        const GlyphCell cell = font.Glyph(code);
        const GlyphCellRows rows = font.Rows(code);
        EXPECT_NE(cell.count(), 0u);
        EXPECT_NE(cell.count(), cell.size());
        for (size_t y = 0; y < kGlyphHeight; ++y) {
            for (size_t x = 0; x < kGlyphWidth; ++x)
                EXPECT_EQ((rows[y] >> (7 - x) & 1) != 0, cell[y * kGlyphWidth + x]);
        }
    }
    // The left half block: the four left pixels of every row.
    const GlyphCellRows half = font.Rows(U'\u258C');
    for (const uint8_t row : half)
        EXPECT_EQ(row, 0xF0);
}

TEST(GlyphFont, WithoutFontsACharacterIsAFilledCellAndASpaceIsEmpty) {
    GlyphFont font("/nonexistent/unifont.otf", "/nonexistent/unifont_upper.otf");
    GlyphCellRows filled;
    filled.fill(0xFF);
    EXPECT_EQ(font.Rows(U'A'), filled);
    EXPECT_EQ(font.Rows(U' '), GlyphCellRows{});
}

}  // namespace
}  // namespace varnello::platform
