#include "thumbnailer/picture.h"

#include <algorithm>

namespace varnello::thumbnailer {

namespace {

// The machine's blue and light blue as the widely used "Pepto" palette measures them.
constexpr uint8_t kBlue[3] = {0x35, 0x28, 0x79};
constexpr uint8_t kLightBlue[3] = {0x6C, 0x5E, 0xB5};

void Fill(Picture& picture, int x, int y, const uint8_t (&colour)[3]) {
    uint8_t* pixel = &picture.rgb[(static_cast<size_t>(y) * picture.width + x) * 3];
    std::copy(colour, colour + 3, pixel);
}

}  // namespace

Picture PaintScreen(const std::vector<ScreenLine>& lines, platform::GlyphFont& font) {
    Picture picture;
    picture.width = kScreenColumns * platform::kGlyphWidth + 2 * kBorder;
    picture.height = static_cast<int>(lines.size()) * platform::kGlyphHeight + 2 * kBorder;
    picture.rgb.resize(static_cast<size_t>(picture.width) * picture.height * 3);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x)
            Fill(picture, x, y, kLightBlue);
    }
    for (size_t row = 0; row < lines.size(); ++row) {
        for (int column = 0; column < kScreenColumns; ++column) {
            const auto at = static_cast<size_t>(column);
            const viewer::CharacterGlyph glyph =
                at < lines[row].size() ? lines[row][at] : viewer::CharacterGlyph{};
            const platform::GlyphCell& cell = font.Glyph(glyph.code);
            for (int y = 0; y < platform::kGlyphHeight; ++y) {
                for (int x = 0; x < platform::kGlyphWidth; ++x) {
                    const bool ink = cell[static_cast<size_t>(y) * platform::kGlyphWidth +
                                          static_cast<size_t>(x)] != glyph.reverse;
                    Fill(picture, kBorder + column * platform::kGlyphWidth + x,
                         kBorder + static_cast<int>(row) * platform::kGlyphHeight + y,
                         ink ? kLightBlue : kBlue);
                }
            }
        }
    }
    return picture;
}

Picture Scale(const Picture& picture, int size) {
    Picture scaled;
    const int longer = std::max(picture.width, picture.height);
    scaled.width =
        std::max(1, static_cast<int>(static_cast<int64_t>(picture.width) * size / longer));
    scaled.height =
        std::max(1, static_cast<int>(static_cast<int64_t>(picture.height) * size / longer));
    scaled.rgb.resize(static_cast<size_t>(scaled.width) * scaled.height * 3);
    // The source pixels [from, to) that output pixel `i` of `count` covers along a side.
    const auto span = [](int i, int count, int source) {
        const int from = static_cast<int>(static_cast<int64_t>(i) * source / count);
        const int to = static_cast<int>(static_cast<int64_t>(i + 1) * source / count);
        return std::pair{from, std::max(to, from + 1)};
    };
    for (int y = 0; y < scaled.height; ++y) {
        const auto [top, bottom] = span(y, scaled.height, picture.height);
        for (int x = 0; x < scaled.width; ++x) {
            const auto [left, right] = span(x, scaled.width, picture.width);
            uint32_t sum[3] = {};
            for (int sy = top; sy < bottom; ++sy) {
                const uint8_t* row = &picture.rgb[(static_cast<size_t>(sy) * picture.width) * 3];
                for (int sx = left; sx < right; ++sx) {
                    for (int c = 0; c < 3; ++c)
                        sum[c] += row[sx * 3 + c];
                }
            }
            const auto count = static_cast<uint32_t>((bottom - top) * (right - left));
            uint8_t* out = &scaled.rgb[(static_cast<size_t>(y) * scaled.width + x) * 3];
            for (int c = 0; c < 3; ++c)
                out[c] = static_cast<uint8_t>((sum[c] + count / 2) / count);
        }
    }
    return scaled;
}

}  // namespace varnello::thumbnailer
