#include "render/character_pictures.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "render/commodore_chars.h"

namespace varnello::render {

namespace {

constexpr size_t kScreenColumns = 40;
constexpr size_t kScreenRows = 25;
constexpr size_t kScreenCells = kScreenColumns * kScreenRows;
constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;

constexpr uint8_t kBlack = 0;
constexpr uint8_t kWhite = 1;
constexpr uint8_t kBlue = 6;
constexpr uint8_t kDarkGrey = 11;
constexpr uint8_t kLightBlue = 14;
constexpr uint8_t kGapColour = kDarkGrey;
// Multicolour bit pairs 00, 01, 10, 11.
constexpr uint8_t kPairColours[4] = {0, 12, 15, 1};

constexpr size_t kCharBytes = 8;
constexpr int kCharsPerRow = 16;
constexpr size_t kCharsetSizes[] = {512, 1024, 2048, 4096};

constexpr size_t kSpriteBytes = 63;
constexpr size_t kSpriteRecord = 64;
constexpr int kSpriteWidth = 24;
constexpr int kSpriteHeight = 21;
constexpr int kSpritesPerRow = 8;
// As many as 64 KB holds.
constexpr size_t kMaxSprites = 65536 / kSpriteRecord;

bool OnlyZeros(std::span<const uint8_t> bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](uint8_t byte) { return byte == 0; });
}

bool OnlyColours(std::span<const uint8_t> bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](uint8_t byte) { return byte <= 0x0F; });
}

// The name in lower case, a PETSCII name's shifted letters (C1-DA) as letters.
std::string FoldedName(std::string_view name) {
    std::string folded;
    folded.reserve(name.size());
    for (const char c : name) {
        auto byte = static_cast<uint8_t>(c);
        if (byte >= 0xC1 && byte <= 0xDA)
            byte = static_cast<uint8_t>(byte - 0xC1 + 'a');
        else if (byte >= 'A' && byte <= 'Z')
            byte = static_cast<uint8_t>(byte - 'A' + 'a');
        folded.push_back(static_cast<char>(byte));
    }
    return folded;
}

struct NameHints {
    bool sprites = false;
    bool charset = false;
    bool screen = false;
    bool multicolour = false;
};

NameHints HintsOf(std::string_view name) {
    const std::string folded = FoldedName(name);
    const auto endsWith = [&](std::string_view end) { return folded.ends_with(end); };
    const auto holds = [&](std::string_view part) {
        return folded.find(part) != std::string::npos;
    };
    NameHints hints;
    hints.sprites = endsWith(".spr") || endsWith(".mob") || endsWith(".mbf") || holds("sprite");
    hints.charset = endsWith(".fnt") || endsWith(".fnb") || endsWith(".chr") || holds("font") ||
                    holds("charset");
    hints.screen = endsWith(".pet") || endsWith(".scr") || holds("petscii") || holds("screen");
    hints.multicolour = holds("multi");
    return hints;
}

IndexedPicture BlankPicture(int width, int height, uint8_t colour, std::string format) {
    IndexedPicture picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), colour);
    picture.format = std::move(format);
    return picture;
}

void SetPixel(IndexedPicture& picture, int x, int y, uint8_t colour) {
    picture.pixels[static_cast<size_t>(y) * static_cast<size_t>(picture.width) +
                   static_cast<size_t>(x)] = colour;
}

// One byte of pixels at (x, y): eight hires pixels, or four double-wide multicolour ones.
void DrawByte(IndexedPicture& picture, int x, int y, uint8_t bits, bool multicolour) {
    for (int bit = 0; bit < 8; ++bit) {
        uint8_t colour = 0;
        if (multicolour) {
            const int shift = 6 - (bit & ~1);
            colour = kPairColours[(bits >> shift) & 3];
        } else {
            colour = (bits >> (7 - bit) & 1) != 0 ? kWhite : kBlack;
        }
        SetPixel(picture, x + bit, y, colour);
    }
}

// A grid of `count` cells of `cellWidth` x `cellHeight`, `perRow` a row, one-pixel gaps between.
IndexedPicture GridPicture(size_t count, int perRow, int cellWidth, int cellHeight,
                           std::string format) {
    const int columns = static_cast<int>(std::min(count, static_cast<size_t>(perRow)));
    const int rows =
        static_cast<int>((count + static_cast<size_t>(perRow) - 1) / static_cast<size_t>(perRow));
    IndexedPicture picture = BlankPicture(
        columns * (cellWidth + 1) - 1, rows * (cellHeight + 1) - 1, kGapColour, std::move(format));
    for (size_t cell = 0; cell < count; ++cell) {
        const int left = static_cast<int>(cell % static_cast<size_t>(perRow)) * (cellWidth + 1);
        const int top = static_cast<int>(cell / static_cast<size_t>(perRow)) * (cellHeight + 1);
        for (int y = 0; y < cellHeight; ++y) {
            for (int x = 0; x < cellWidth; ++x)
                SetPixel(picture, left + x, top + y, kBlack);
        }
    }
    return picture;
}

std::optional<IndexedPicture> Sprites(std::span<const uint8_t> data, bool multicolour) {
    if (data.size() < kSpriteBytes)
        return std::nullopt;
    const size_t record = data.size() % kSpriteRecord != 0 && data.size() % kSpriteBytes == 0
                              ? kSpriteBytes
                              : kSpriteRecord;
    const size_t held = (data.size() + record - 1) / record;
    const size_t count = std::min(held, kMaxSprites);
    IndexedPicture picture = GridPicture(count, kSpritesPerRow, kSpriteWidth, kSpriteHeight,
                                         multicolour ? "Sprites (multicolour)" : "Sprites");
    for (size_t sprite = 0; sprite < count; ++sprite) {
        const int left = static_cast<int>(sprite % kSpritesPerRow) * (kSpriteWidth + 1);
        const int top = static_cast<int>(sprite / kSpritesPerRow) * (kSpriteHeight + 1);
        const size_t first = sprite * record;
        const size_t end = std::min(first + kSpriteBytes, data.size());
        for (size_t at = first; at < end; ++at) {
            const auto offset = static_cast<int>(at - first);
            DrawByte(picture, left + offset % 3 * 8, top + offset / 3, data[at], multicolour);
        }
    }
    // The last record may go without its spare byte.
    picture.complete = held <= kMaxSprites && (count - 1) * record + kSpriteBytes <= data.size();
    return picture;
}

// The size of character set that `length` bytes are, spare bytes allowed; 0 for none.
size_t CharsetSize(size_t length, bool anySize) {
    for (const size_t size : kCharsetSizes) {
        if ((anySize || size >= 2048) && length <= size + kCharsetSpareBytes)
            return anySize || length >= size ? size : 0;
    }
    return 0;
}

IndexedPicture Charset(std::span<const uint8_t> data, size_t size, bool multicolour) {
    IndexedPicture picture =
        GridPicture(size / kCharBytes, kCharsPerRow, 8, 8,
                    multicolour ? "Character set (multicolour)" : "Character set");
    const size_t bytes = std::min(size, data.size());
    for (size_t at = 0; at < bytes; ++at) {
        const size_t character = at / kCharBytes;
        DrawByte(picture, static_cast<int>(character % kCharsPerRow) * 9,
                 static_cast<int>(character / kCharsPerRow) * 9 + static_cast<int>(at % kCharBytes),
                 data[at], multicolour);
    }
    picture.complete = data.size() >= size;
    return picture;
}

IndexedPicture Screen(std::span<const uint8_t> data, bool lowerUpper, const GlyphSource& glyphs) {
    std::span<const uint8_t> codes = data.first(std::min(data.size(), kScreenCells));
    std::span<const uint8_t> colours = data.subspan(codes.size());
    if (colours.size() == kScreenCells && OnlyColours(codes) && !OnlyColours(colours))
        std::swap(codes, colours);
    const CharacterSet set = lowerUpper ? CharacterSet::LowerUpper : CharacterSet::Graphics;
    IndexedPicture picture =
        BlankPicture(static_cast<int>(kScreenColumns) * kCellWidth,
                     static_cast<int>(kScreenRows) * kCellHeight, kBlue, "PETSCII screen");
    for (size_t cell = 0; cell < codes.size(); ++cell) {
        const CommodoreGlyph glyph = ScreenCodeGlyph(codes[cell], set);
        const GlyphRows rows = glyphs ? glyphs(glyph.code) : GlyphRows{};
        const uint8_t ink = cell < colours.size() ? colours[cell] & 0x0F : kLightBlue;
        const int left = static_cast<int>(cell % kScreenColumns) * kCellWidth;
        const int top = static_cast<int>(cell / kScreenColumns) * kCellHeight;
        for (int y = 0; y < kCellHeight; ++y) {
            for (int x = 0; x < kCellWidth; ++x) {
                const bool inked = (rows[static_cast<size_t>(y)] >> (7 - x) & 1) != 0;
                SetPixel(picture, left + x, top + y, inked != glyph.reverse ? ink : kBlue);
            }
        }
    }
    picture.complete = data.size() == kScreenCells || data.size() == 2 * kScreenCells;
    return picture;
}

// Whether `length` bytes are a screen, or its codes and colours, less at most its last line.
bool ScreenLength(size_t length, size_t whole) {
    return length <= whole && length > whole - kScreenColumns;
}

bool IsScreen(std::span<const uint8_t> data, std::optional<int> address, bool named) {
    if (named || address == 0x0400) {
        return ScreenLength(data.size(), kScreenCells) ||
               ScreenLength(data.size(), 2 * kScreenCells);
    }
    return data.size() == 2 * kScreenCells && address && *address % 0x400 == 0 &&
           (OnlyColours(data.first(kScreenCells)) || OnlyColours(data.last(kScreenCells)));
}

// The space of a font, screen code 32, draws nothing.
bool BlankSpace(std::span<const uint8_t> data) {
    constexpr size_t kSpace = 32 * kCharBytes;
    return data.size() >= kSpace + kCharBytes && OnlyZeros(data.subspan(kSpace, kCharBytes));
}

bool CharsetAddress(int address) {
    constexpr int kRomOrIo[] = {0x0000, 0x1000, 0x1800, 0x9000, 0x9800, 0xD000, 0xD800};
    return address % 0x800 == 0 &&
           std::find(std::begin(kRomOrIo), std::end(kRomOrIo), address) == std::end(kRomOrIo);
}

bool TapeBufferSprites(int address, size_t length) {
    return (address == 0x0340 || address == 0x0380 || address == 0x03C0) &&
           (length % kSpriteRecord == 0 || length % kSpriteBytes == 0) &&
           static_cast<size_t>(address) + length <= 0x0400;
}

}  // namespace

std::optional<IndexedPicture> DecodeCharacterPicture(const PictureInput& file, bool lowerUpper,
                                                     const GlyphSource& glyphs) {
    const std::span<const uint8_t> data = file.data;
    const NameHints hints = HintsOf(file.name);
    const std::optional<int> address = file.loadAddress;

    if (hints.sprites) {
        if (auto sprites = Sprites(data, hints.multicolour))
            return sprites;
    }
    if (hints.charset && !data.empty()) {
        if (const size_t size = CharsetSize(data.size(), true))
            return Charset(data, size, hints.multicolour);
    }
    if (IsScreen(data, address, hints.screen))
        return Screen(data, lowerUpper, glyphs);
    if (address && CharsetAddress(*address) && BlankSpace(data)) {
        if (const size_t size = CharsetSize(data.size(), false))
            return Charset(data, size, hints.multicolour);
    }
    if (address && TapeBufferSprites(*address, data.size()))
        return Sprites(data, hints.multicolour);
    return std::nullopt;
}

}  // namespace varnello::render
