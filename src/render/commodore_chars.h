// The Commodore character sets as the machine draws them: every screen code and every PETSCII
// code mapped to a Unicode character (box drawing, block elements, Symbols for Legacy
// Computing), with reverse video as a flag, since Unicode has no reverse form of most glyphs.
#pragma once

#include <cstdint>
#include <string>

namespace varnello::render {

// The two character sets of the machine, switched with Commodore+Shift.
enum class CharacterSet : uint8_t { Graphics, LowerUpper };

// Indexed by the screen code AND 7F; codes 80-FF are the same glyphs in reverse video.
extern const char32_t kScreenGraphics[128];
extern const char32_t kScreenLowerUpper[128];

struct CommodoreGlyph {
    char32_t code = U' ';
    bool reverse = false;

    bool operator==(const CommodoreGlyph&) const = default;
};

// The screen code the machine shows for a PETSCII code in quote mode (as in a directory listing):
// control codes 00-1F and 80-9F show as reverse characters.
uint8_t PetsciiScreenCode(uint8_t petscii);

CommodoreGlyph ScreenCodeGlyph(uint8_t screenCode, CharacterSet set);

inline CommodoreGlyph PetsciiGlyph(uint8_t petscii, CharacterSet set) {
    return ScreenCodeGlyph(PetsciiScreenCode(petscii), set);
}

// Writes glyphs as UTF-8 text in which each run of reverse characters stands between
// platform::kReverseOn and platform::kReverseOff.
class GlyphWriter {
  public:
    explicit GlyphWriter(std::string& out) : out_(out) {}
    void Put(CommodoreGlyph glyph);
    // Ends an open reverse run; call before writing other text into `out`.
    void Close();

  private:
    std::string& out_;
    bool reverse_ = false;
};

// PETSCII bytes (a disk or file name) as the machine lists them.
std::string PetsciiGlyphText(const uint8_t* bytes, size_t count, CharacterSet set);

}  // namespace varnello::render
