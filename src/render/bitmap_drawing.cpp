#include "render/bitmap_drawing.h"

#include <algorithm>

namespace varnello::render {
namespace {

constexpr int kWidth = 320;
constexpr int kColumns = 40;
constexpr int kCells = 1000;
constexpr int kBitmapBytes = 8000;
constexpr int kFliScreenStride = 1024;
constexpr int kFliBugColumns = 3;  // cells the VIC-II cannot fetch colours for on an FLI line
constexpr uint8_t kAbsentHiresScreen = 0x10;  // white ink on black paper

// The byte at `offset` of the part starting at `part`, or `absent` when the part is missing or
// the data ends before it.
uint8_t ByteAt(std::span<const uint8_t> data, int part, int offset, uint8_t absent) {
    if (part == BitmapLayout::kNone)
        return absent;
    const size_t at = static_cast<size_t>(part) + static_cast<size_t>(offset);
    return at < data.size() ? data[at] : absent;
}

uint8_t MulticolourPixel(int bits, uint8_t background, uint8_t screen, uint8_t colour) {
    switch (bits) {
        case 0:
            return background;
        case 1:
            return static_cast<uint8_t>(screen >> 4);
        case 2:
            return static_cast<uint8_t>(screen & 0x0F);
        default:
            return static_cast<uint8_t>(colour & 0x0F);
    }
}

}  // namespace

size_t LayoutEnd(const BitmapLayout& layout) {
    size_t end = 0;
    const auto reach = [&end](int part, int size) {
        if (part != BitmapLayout::kNone)
            end = std::max(end, static_cast<size_t>(part) + static_cast<size_t>(size));
    };
    reach(layout.bitmap, kBitmapBytes);
    reach(layout.screen, layout.mode == BitmapMode::Fli ? 7 * kFliScreenStride + kCells : kCells);
    reach(layout.colour, kCells);
    reach(layout.background, 1);
    reach(layout.lineBackgrounds, 200);
    return end;
}

IndexedPicture DrawBitmap(std::span<const uint8_t> data, const BitmapLayout& layout, int cellRows) {
    IndexedPicture picture;
    picture.width = kWidth;
    picture.height = std::clamp(cellRows, 0, 25) * 8;
    picture.pixels.assign(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height),
                          0);
    const uint8_t background = ByteAt(data, layout.background, 0, 0) & 0x0F;
    for (int y = 0; y < picture.height; ++y) {
        const int row = y % 8;
        const uint8_t lineBackground =
            layout.lineBackgrounds == BitmapLayout::kNone
                ? background
                : static_cast<uint8_t>(ByteAt(data, layout.lineBackgrounds, y, 0) & 0x0F);
        uint8_t* line = picture.pixels.data() + static_cast<size_t>(y) * kWidth;
        for (int column = 0; column < kColumns; ++column) {
            const int cell = y / 8 * kColumns + column;
            const uint8_t bits = ByteAt(data, layout.bitmap, cell * 8 + row, 0);
            uint8_t* pixel = line + static_cast<ptrdiff_t>(column) * 8;
            if (layout.mode == BitmapMode::Hires) {
                const uint8_t screen = ByteAt(data, layout.screen, cell, kAbsentHiresScreen);
                const uint8_t ink = screen >> 4;
                const uint8_t paper = screen & 0x0F;
                for (int i = 0; i < 8; ++i)
                    pixel[i] = (bits >> (7 - i) & 1) ? ink : paper;
                continue;
            }
            if (layout.mode == BitmapMode::Fli && column < kFliBugColumns) {
                std::fill(pixel, pixel + 8, lineBackground);
                continue;
            }
            const int screenOffset =
                layout.mode == BitmapMode::Fli ? row * kFliScreenStride + cell : cell;
            const uint8_t screen = ByteAt(data, layout.screen, screenOffset, 0);
            const uint8_t colour = ByteAt(data, layout.colour, cell, 0);
            for (int i = 0; i < 8; ++i)  // a bit pair makes two pixels
                pixel[i] =
                    MulticolourPixel(bits >> (6 - (i & ~1)) & 3, lineBackground, screen, colour);
        }
    }
    return picture;
}

}  // namespace varnello::render
