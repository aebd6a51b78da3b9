// Character cells of 8 x 16 pixels drawn from the Unifont fonts with FreeType. Each font file is
// opened on first need and each glyph loaded once. Built as a library of its own
// (varnello_glyph_font), so that only the programs that draw cells link FreeType.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace varnello::platform {

constexpr int kGlyphWidth = 8;
constexpr int kGlyphHeight = 16;

// A cell's pixels, row after row; set pixels are the glyph's ink.
using GlyphCell = std::bitset<kGlyphWidth * kGlyphHeight>;

// A cell as one byte a row, bit 7 the leftmost pixel.
using GlyphCellRows = std::array<uint8_t, kGlyphHeight>;

// The folder the build looks for unifont.otf and unifont_upper.otf in.
extern const char* const kDefaultUnifontFolder;

// Where the Unifont files are read from: $VARNELLO_UNIFONT_DIR when set and not empty, else
// kDefaultUnifontFolder.
std::string UnifontFolder();

class GlyphFont {
  public:
    // Unifont's two files in UnifontFolder().
    GlyphFont();
    // The Basic Multilingual Plane font and the one of the planes above it (Symbols for Legacy
    // Computing).
    GlyphFont(std::string basic, std::string upper);
    ~GlyphFont();
    GlyphFont(const GlyphFont&) = delete;
    GlyphFont& operator=(const GlyphFont&) = delete;

    // The cell of `code`; a character that neither font has (or a font that cannot be read) is
    // a filled cell, so that something stands where the machine draws a character.
    const GlyphCell& Glyph(char32_t code);

    // The same cell as rows of bits.
    GlyphCellRows Rows(char32_t code);

  private:
    struct Face;
    Face* FaceFor(int which);
    bool Render(Face& face, char32_t code, GlyphCell& cell);

    std::array<std::string, 2> paths_;
    void* library_ = nullptr;
    bool libraryTried_ = false;
    std::array<std::unique_ptr<Face>, 2> faces_;
    std::array<bool, 2> tried_{};
    std::map<char32_t, GlyphCell> cells_;
};

}  // namespace varnello::platform
