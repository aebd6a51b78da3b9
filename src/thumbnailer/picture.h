// The thumbnail's pixels: the screen's cells painted in the machine's colours inside its border,
// and scaled to the size a file manager asks for.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/glyph_font.h"
#include "thumbnailer/directory_screen.h"

namespace varnello::thumbnailer {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  // three bytes a pixel, row after row
};

// The widest directory line: `9999 "` , 16 places, `"`, `*`, type and `<`.
constexpr int kScreenColumns = 27;
constexpr int kBorder = 16;  // pixels around the screen

Picture PaintScreen(const std::vector<ScreenLine>& lines, platform::GlyphFont& font);

// `picture` scaled so that its longer side is `size` pixels, keeping its aspect: each pixel
// averages the pixels it covers (drawn larger: the nearest pixel).
Picture Scale(const Picture& picture, int size);

}  // namespace varnello::thumbnailer
