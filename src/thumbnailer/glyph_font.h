// Character cells of 8 x 16 pixels drawn from the Unifont fonts with FreeType. Each font file is
// opened on first need and each glyph loaded once.
#pragma once

#include <array>
#include <bitset>
#include <map>
#include <memory>
#include <string>

namespace varnello::thumbnailer {

constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;

// A cell's pixels, row after row; set pixels are the glyph's ink.
using Cell = std::bitset<kCellWidth * kCellHeight>;

class GlyphFont {
  public:
    // The Basic Multilingual Plane font and the one of the planes above it (Symbols for Legacy
    // Computing).
    GlyphFont(std::string basic, std::string upper);
    ~GlyphFont();
    GlyphFont(const GlyphFont&) = delete;
    GlyphFont& operator=(const GlyphFont&) = delete;

    // The cell of `code`; a character that neither font has (or a font that cannot be read) is
    // a filled cell, so that something stands where the machine draws a character.
    const Cell& Glyph(char32_t code);

  private:
    struct Face;
    Face* FaceFor(int which);
    bool Render(Face& face, char32_t code, Cell& cell);

    std::array<std::string, 2> paths_;
    void* library_ = nullptr;
    bool libraryTried_ = false;
    std::array<std::unique_ptr<Face>, 2> faces_;
    std::array<bool, 2> tried_{};
    std::map<char32_t, Cell> cells_;
};

}  // namespace varnello::thumbnailer
