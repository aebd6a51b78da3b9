// The VIC-II's bitmap modes drawn from a picture file's bytes: where its bitmap, screen, colour
// and background bytes lie, and the 320x200 picture they make.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "render/picture.h"

namespace varnello::render {

enum class BitmapMode {
    Hires,        // two colours a cell: screen byte's high nibble for set bits, low for clear
    Multicolour,  // bit pairs: background, screen high nibble, screen low nibble, colour RAM
    Fli,          // multicolour with a screen for each line of a cell
};

// Where a picture's parts lie in its bytes (after the load address, unpacked); kNone for a part
// the format does not have.
struct BitmapLayout {
    static constexpr int kNone = -1;
    BitmapMode mode = BitmapMode::Hires;
    int bitmap = kNone;           // 8000 bytes, 8 a cell, cells row after row
    int screen = kNone;           // 1000 bytes; FLI: 8 screens 1024 bytes apart, one a pixel row
    int colour = kNone;           // 1000 bytes of colour RAM, low nibbles
    int background = kNone;       // one byte; black without one
    int lineBackgrounds = kNone;  // one background colour for each of the 200 lines
};

// How many bytes the layout reads: a file that holds fewer misses part of its picture.
size_t LayoutEnd(const BitmapLayout& layout);

// The picture, 320 wide and `cellRows` rows of cells high. A byte past the end of `data` reads
// as absent: bitmap bits clear, hires cells white on black, other colours black. FLI's first
// three columns of cells are drawn in the line's background colour, as the machine shows them.
IndexedPicture DrawBitmap(std::span<const uint8_t> data, const BitmapLayout& layout,
                          int cellRows = 25);

}  // namespace varnello::render
