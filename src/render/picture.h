// Pictures decoded from the files of a disk: one C64 colour index a pixel, and the palette they
// are drawn with. Decoders take bytes and give an IndexedPicture; front ends paint it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace varnello::render {

// A picture in the machine's sixteen colours. Multicolour pictures are given in hires pixels,
// each of their double-wide pixels as two, so that every picture has one pixel shape.
struct IndexedPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height colour indices 0-15, row after row
    std::string format;           // what the file was read as, for the status line
    // False when the file ended before the picture did: the part read is drawn, the rest stays in
    // the background colour, and the status line says so.
    bool complete = true;
};

// A file as the picture decoders see it.
struct PictureInput {
    std::optional<int> loadAddress;  // the file's first two bytes, when it has them
    std::span<const uint8_t> data;   // the bytes after the load address (all, without one)
    std::string_view name;           // raw PETSCII name without its 0xA0 padding, or a host name
};

// The ink of a character cell as a front end's font draws it: 8 pixels wide and 16 high, one
// byte a row, bit 7 the leftmost pixel.
using GlyphRows = std::array<uint8_t, 16>;
using GlyphSource = std::function<GlyphRows(char32_t code)>;

struct Rgb {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
};

// The colours 0-15, black to light grey.
extern const std::array<Rgb, 16> kC64Palette;

// A PAL screen pixel is this much narrower than it is high.
constexpr double kPalPixelAspect = 0.9365;

// The picture as three bytes (red, green, blue) a pixel, row after row.
std::vector<uint8_t> PictureRgb(const IndexedPicture& picture);

}  // namespace varnello::render
