// GEOS keeps pictures compacted in two schemes: GeoPaint's records in screen order (eight bytes a
// card), and BitmapUp's stream, line by line, for Photo Scraps. Both are unpacked into a buffer
// of the size the picture needs and never past it; what a cut stream leaves out stays paper.
#include "render/geos_pictures.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace varnello::render {
namespace {

constexpr uint8_t kWhite = 1;
constexpr uint8_t kLightGrey = 15;
constexpr uint8_t kBlackOnWhite = 0x01;  // ink 0 (black), paper 1 (white)

constexpr int kPageWidth = 640;
constexpr int kPageHeight = 720;
constexpr size_t kStrips = 45;
constexpr int kStripLines = 16;
constexpr size_t kCardsAcross = 80;
constexpr size_t kCardRowBytes = kCardsAcross * 8;
constexpr size_t kStripBitmap = 2 * kCardRowBytes;
constexpr size_t kStripColoursAt = kStripBitmap + 8;  // after 8 spare bytes
constexpr size_t kStripBytes = kStripColoursAt + 2 * kCardsAcross;

// Eight pixels of a card's line: set bits in the colour's high nibble, clear ones in its low.
void DrawByte(IndexedPicture& picture, int x, int y, uint8_t bits, uint8_t colour) {
    const size_t row = static_cast<size_t>(y) * static_cast<size_t>(picture.width);
    for (int bit = 0; bit < 8; ++bit) {
        const bool ink = (bits << bit & 0x80) != 0;
        picture.pixels[row + static_cast<size_t>(x + bit)] =
            static_cast<uint8_t>(ink ? colour >> 4 : colour & 0x0F);
    }
}

IndexedPicture Blank(int width, int height, uint8_t colour, const char* format) {
    IndexedPicture picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), colour);
    picture.format = format;
    return picture;
}

// GeoPaint's scheme: a count byte below 64 is followed by that many bytes as they are; 64-127 by
// one card (8 bytes) repeated count & 63 times; 128-255 by one byte repeated count - 128 times.
// Returns how many bytes of `out` were filled.
size_t UnpackPaintRecord(std::span<const uint8_t> in, std::span<uint8_t> out) {
    size_t at = 0;
    size_t filled = 0;
    const auto put = [&](uint8_t value) {
        if (filled < out.size())
            out[filled++] = value;
    };
    while (at < in.size() && filled < out.size()) {
        const uint8_t code = in[at++];
        if (code < 64) {
            const size_t count = std::min<size_t>(code, in.size() - at);
            for (size_t i = 0; i < count; ++i)
                put(in[at + i]);
            at += count;
        } else if (code < 128) {
            if (in.size() - at < 8)
                break;
            const std::span<const uint8_t> card = in.subspan(at, 8);
            at += 8;
            for (int repeat = 0; repeat < (code & 63) && filled < out.size(); ++repeat) {
                for (const uint8_t value : card)
                    put(value);
            }
        } else {
            if (at == in.size())
                break;
            const uint8_t value = in[at++];
            for (int repeat = 0; repeat < code - 128; ++repeat)
                put(value);
        }
    }
    return filled;
}

// BitmapUp's scheme: a count byte below 128 is followed by one byte repeated count times;
// 128-219 by count - 128 bytes as they are; 220-255 by a repeat count and then count - 219
// bytes of the first two kinds, unpacked that many times.
class BitmapUpStream {
  public:
    BitmapUpStream(std::span<const uint8_t> in, std::span<uint8_t> out) : in_(in), out_(out) {}

    // Unpacks until `out` is full or the input ends or breaks; returns the bytes filled.
    size_t Unpack() {
        size_t at = 0;
        while (at < in_.size() && filled_ < out_.size()) {
            const uint8_t code = in_[at];
            if (code < 220) {
                if (!Simple(in_, at))
                    break;
                continue;
            }
            const size_t length = code - 219u;
            if (in_.size() - at < 2 + length)
                break;
            const int repeats = in_[at + 1];
            const std::span<const uint8_t> pattern = in_.subspan(at + 2, length);
            at += 2 + length;
            for (int repeat = 0; repeat < repeats && filled_ < out_.size(); ++repeat) {
                if (!Pattern(pattern))
                    return filled_;
            }
        }
        return filled_;
    }

  private:
    // A repeated pattern, false when one of its runs is cut or it holds another pattern.
    bool Pattern(std::span<const uint8_t> pattern) {
        size_t at = 0;
        while (at < pattern.size()) {
            if (pattern[at] >= 220 || !Simple(pattern, at))
                return false;
        }
        return true;
    }

    // One repeat or literal run at `at` of `in`, moving `at` past it; false when it is cut.
    bool Simple(std::span<const uint8_t> in, size_t& at) {
        const uint8_t code = in[at++];
        if (code < 128) {
            if (at == in.size())
                return false;
            const uint8_t value = in[at++];
            for (int repeat = 0; repeat < code; ++repeat)
                Put(value);
            return true;
        }
        const size_t count = code - 128u;
        const size_t present = std::min(count, in.size() - at);
        for (size_t i = 0; i < present; ++i)
            Put(in[at + i]);
        at += present;
        return present == count;
    }

    void Put(uint8_t value) {
        if (filled_ < out_.size())
            out_[filled_++] = value;
    }

    std::span<const uint8_t> in_;
    std::span<uint8_t> out_;
    size_t filled_ = 0;
};

// A Photo Scrap's size from its first three bytes; nothing when they are cut short or say none.
struct ScrapSize {
    size_t cards = 0;
    int lines = 0;     // what is drawn: at most kMaxScrapLines
    bool cut = false;  // taller than that
};

std::optional<ScrapSize> SizeOf(std::span<const uint8_t> scrap) {
    if (scrap.size() < 3 || scrap[0] == 0 || (scrap[1] == 0 && scrap[2] == 0))
        return std::nullopt;
    const int declaredLines = scrap[1] | scrap[2] << 8;
    return ScrapSize{scrap[0], std::min(declaredLines, kMaxScrapLines),
                     declaredLines > kMaxScrapLines};
}

// A scrap's bytes unpacked: its bitmap line by line, then its colours as far as the stream
// holds them. A scrap cut to kMaxScrapLines is read without colours, which follow the whole
// bitmap.
struct UnpackedScrap {
    std::vector<uint8_t> bytes;
    size_t bitmapBytes = 0;
    size_t filled = 0;
    bool complete = false;
};

UnpackedScrap Unpack(std::span<const uint8_t> scrap, const ScrapSize& size) {
    UnpackedScrap unpacked;
    unpacked.bitmapBytes = size.cards * static_cast<size_t>(size.lines);
    const size_t cardRows = (static_cast<size_t>(size.lines) + 7) / 8;
    const size_t colourBytes = size.cut ? 0 : size.cards * cardRows;
    unpacked.bytes.resize(unpacked.bitmapBytes + colourBytes);
    unpacked.filled = BitmapUpStream(scrap.subspan(3), unpacked.bytes).Unpack();
    unpacked.complete = !size.cut && (unpacked.filled == unpacked.bitmapBytes ||
                                      unpacked.filled == unpacked.bytes.size());
    return unpacked;
}

// Draws an unpacked scrap into `picture` with its top left corner at (0, top).
void Draw(const UnpackedScrap& unpacked, const ScrapSize& size, IndexedPicture& picture, int top) {
    for (size_t at = 0; at < std::min(unpacked.filled, unpacked.bitmapBytes); ++at) {
        const size_t line = at / size.cards;
        const size_t card = at % size.cards;
        const size_t colourAt = unpacked.bitmapBytes + line / 8 * size.cards + card;
        const uint8_t colour =
            colourAt < unpacked.filled ? unpacked.bytes[colourAt] : kBlackOnWhite;
        DrawByte(picture, static_cast<int>(card * 8), top + static_cast<int>(line),
                 unpacked.bytes[at], colour);
    }
}

// The record of names that newer albums end with: text that is no whole scrap.
bool IsNames(std::span<const uint8_t> record) {
    if (!std::all_of(record.begin(), record.end(),
                     [](uint8_t byte) { return byte == 0 || (byte >= 0x20 && byte < 0x7F); }))
        return false;
    const std::optional<ScrapSize> size = SizeOf(record);
    return !size || !Unpack(record, *size).complete;
}

}  // namespace

IndexedPicture DecodeGeoPaint(std::span<const std::span<const uint8_t>> records) {
    IndexedPicture picture = Blank(kPageWidth, kPageHeight, kWhite, "GeoPaint");
    const size_t strips = std::min(records.size(), kStrips);
    for (size_t strip = 0; strip < strips; ++strip) {
        if (records[strip].empty())
            continue;
        std::array<uint8_t, kStripBytes> bytes{};
        const size_t filled = UnpackPaintRecord(records[strip], bytes);
        // A record may end after its bitmap (no colours), never inside it or its colours.
        if (filled < kStripBitmap || (filled > kStripColoursAt && filled < kStripBytes))
            picture.complete = false;
        for (size_t at = 0; at < std::min(filled, kStripBitmap); ++at) {
            const size_t cardRow = at / kCardRowBytes;
            const size_t card = at % kCardRowBytes / 8;
            const size_t colourAt = kStripColoursAt + cardRow * kCardsAcross + card;
            const uint8_t colour = colourAt < filled ? bytes[colourAt] : kBlackOnWhite;
            const size_t line = strip * kStripLines + cardRow * 8 + at % 8;
            DrawByte(picture, static_cast<int>(card * 8), static_cast<int>(line), bytes[at],
                     colour);
        }
    }
    return picture;
}

IndexedPicture DecodePhotoScrap(std::span<const uint8_t> scrap) {
    const std::optional<ScrapSize> size = SizeOf(scrap);
    if (!size) {
        IndexedPicture empty;
        empty.format = "Photo Scrap";
        empty.complete = false;
        return empty;
    }
    IndexedPicture picture =
        Blank(static_cast<int>(size->cards * 8), size->lines, kWhite, "Photo Scrap");
    const UnpackedScrap unpacked = Unpack(scrap, *size);
    picture.complete = unpacked.complete;
    Draw(unpacked, *size, picture, 0);
    return picture;
}

IndexedPicture DecodePhotoAlbum(std::span<const std::span<const uint8_t>> records) {
    std::vector<std::span<const uint8_t>> scraps;
    for (const std::span<const uint8_t> record : records) {
        if (!record.empty())
            scraps.push_back(record);
    }
    if (!scraps.empty() && IsNames(scraps.back()))
        scraps.pop_back();

    // The scraps that fit, by their sizes.
    bool complete = true;
    std::vector<std::pair<std::span<const uint8_t>, ScrapSize>> drawn;
    size_t width = 0;
    size_t height = 0;
    for (const std::span<const uint8_t> scrap : scraps) {
        const std::optional<ScrapSize> size = SizeOf(scrap);
        if (!size) {
            complete = false;
            continue;
        }
        const size_t newWidth = std::max(width, size->cards * 8);
        const size_t gap = drawn.empty() ? 0 : kAlbumGap;
        const size_t newHeight = height + gap + static_cast<size_t>(size->lines);
        if (newWidth * newHeight > static_cast<size_t>(kMaxAlbumPixels)) {
            complete = false;
            break;
        }
        width = newWidth;
        height = newHeight;
        drawn.emplace_back(scrap, *size);
    }

    IndexedPicture album =
        Blank(static_cast<int>(width), static_cast<int>(height), kLightGrey, "Photo Album");
    int top = 0;
    for (const auto& [scrap, size] : drawn) {
        const UnpackedScrap unpacked = Unpack(scrap, size);
        complete = complete && unpacked.complete;
        for (int line = top; line < top + size.lines; ++line) {
            const auto row = album.pixels.begin() + static_cast<ptrdiff_t>(line) * album.width;
            std::fill_n(row, size.cards * 8, kWhite);  // what a cut scrap leaves out
        }
        Draw(unpacked, size, album, top);
        top += size.lines + kAlbumGap;
    }
    album.complete = complete;
    return album;
}

}  // namespace varnello::render
