// GEOS pictures built here from a known colour map with small compactors of both schemes, and
// decoded back; damaged records and scraps; the GeoPaint pages of the corpus.
#include "render/geos_pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "disk/convert_file.h"
#include "disk/directory.h"
#include "disk/geos_convert.h"
#include "disk/open_image.h"
#include "platform/posix_image_reader.h"

namespace varnello::render {
namespace {

using Bytes = std::vector<uint8_t>;
using namespace std::string_view_literals;

constexpr uint8_t kBlack = 0;
constexpr uint8_t kWhite = 1;
constexpr uint8_t kLightGrey = 15;
constexpr uint8_t kBlackOnWhite = 0x01;

IndexedPicture Filled(int width, int height, uint8_t colour) {
    IndexedPicture map;
    map.width = width;
    map.height = height;
    map.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), colour);
    return map;
}

uint8_t& At(IndexedPicture& map, int x, int y) {
    return map
        .pixels[static_cast<size_t>(y) * static_cast<size_t>(map.width) + static_cast<size_t>(x)];
}

uint8_t At(const IndexedPicture& map, int x, int y) {
    return map
        .pixels[static_cast<size_t>(y) * static_cast<size_t>(map.width) + static_cast<size_t>(x)];
}

// Paints lines top..top+height of `map` in four bands that each compact differently: blank,
// diagonals (cards that repeat), columns (lines that repeat) and irregular detail. Each card
// gets its own two colours, or black on white.
void Paint(IndexedPicture& map, int top, int height, bool colours) {
    for (int r = 0; r < height; ++r) {
        for (int x = 0; x < map.width; ++x) {
            const int band = r * 4 / height;
            const bool ink = band == 1   ? (x + r) % 4 == 0
                             : band == 2 ? x % 3 == 0
                             : band == 3 ? (x * x + 3 * r * r + x * r) % 5 < 2
                                         : false;
            const int cardX = x / 8;
            const int cardY = (top + r) / 8;
            const int paper = colours ? (cardX * 3 + cardY * 7 + 1) % 16 : kWhite;
            const int inkColour = colours ? (paper + 1 + cardX % 15) % 16 : kBlack;
            At(map, x, top + r) = static_cast<uint8_t>(ink ? inkColour : paper);
        }
    }
}

// The colour byte of the card at (x, y): paper the colour of its first pixel, ink the other one.
uint8_t CardColour(const IndexedPicture& map, int x, int y) {
    const uint8_t paper = At(map, x, y);
    uint8_t ink = paper == kBlack ? kWhite : kBlack;
    for (int line = y; line < std::min(y + 8, map.height); ++line) {
        for (int column = x; column < x + 8; ++column) {
            if (At(map, column, line) != paper)
                ink = At(map, column, line);
        }
    }
    return static_cast<uint8_t>(ink << 4 | paper);
}

uint8_t LineBits(const IndexedPicture& map, int x, int y, uint8_t colour) {
    uint8_t bits = 0;
    for (int column = 0; column < 8; ++column) {
        if (At(map, x + column, y) == colour >> 4 && At(map, x + column, y) != (colour & 0x0F))
            bits |= static_cast<uint8_t>(0x80 >> column);
    }
    return bits;
}

// The kinds of code a compactor wrote: 'l' literal, 'r' repeated byte, 'p' repeated card,
// 'b' repeated pattern of runs.
using Kinds = std::set<char>;

// GeoPaint's scheme, with the 0 that ends the real records.
Bytes CompactPaint(const Bytes& raw, Kinds& kinds) {
    Bytes out;
    Bytes literal;
    const auto flush = [&] {
        if (literal.empty())
            return;
        out.push_back(static_cast<uint8_t>(literal.size()));
        out.insert(out.end(), literal.begin(), literal.end());
        literal.clear();
        kinds.insert('l');
    };
    size_t at = 0;
    while (at < raw.size()) {
        const auto card = raw.begin() + static_cast<ptrdiff_t>(at);
        size_t cards = 1;
        while (at % 8 == 0 && at + (cards + 1) * 8 <= raw.size() && cards < 63 &&
               std::equal(card, card + 8, card + static_cast<ptrdiff_t>(cards * 8)))
            ++cards;
        size_t run = 1;
        while (at + run < raw.size() && raw[at + run] == raw[at] && run < 127)
            ++run;
        if (cards >= 2 && run < 8) {
            flush();
            out.push_back(static_cast<uint8_t>(64 + cards));
            out.insert(out.end(), card, card + 8);
            kinds.insert('p');
            at += cards * 8;
        } else if (run >= 3) {
            flush();
            out.push_back(static_cast<uint8_t>(128 + run));
            out.push_back(raw[at]);
            kinds.insert('r');
            at += run;
        } else {
            literal.push_back(raw[at++]);
            if (literal.size() == 63)
                flush();
        }
    }
    flush();
    out.push_back(0);
    return out;
}

// A GeoPaint record of the strip of `map` at `strip`, with its colours or without them.
Bytes PaintRecord(const IndexedPicture& map, int strip, bool colours, Kinds& kinds) {
    Bytes raw;
    for (int cardRow = 0; cardRow < 2; ++cardRow) {
        for (int x = 0; x < map.width; x += 8) {
            const int y = strip * 16 + cardRow * 8;
            const uint8_t colour = colours ? CardColour(map, x, y) : kBlackOnWhite;
            for (int line = 0; line < 8; ++line)
                raw.push_back(LineBits(map, x, y + line, colour));
        }
    }
    raw.insert(raw.end(), 8, 0);
    for (int cardRow = 0; colours && cardRow < 2; ++cardRow) {
        for (int x = 0; x < map.width; x += 8)
            raw.push_back(CardColour(map, x, strip * 16 + cardRow * 8));
    }
    return CompactPaint(raw, kinds);
}

// BitmapUp's repeats and literals.
Bytes CompactRuns(std::span<const uint8_t> raw, Kinds& kinds) {
    Bytes out;
    Bytes literal;
    const auto flush = [&] {
        if (literal.empty())
            return;
        out.push_back(static_cast<uint8_t>(128 + literal.size()));
        out.insert(out.end(), literal.begin(), literal.end());
        literal.clear();
        kinds.insert('l');
    };
    size_t at = 0;
    while (at < raw.size()) {
        size_t run = 1;
        while (at + run < raw.size() && raw[at + run] == raw[at] && run < 127)
            ++run;
        if (run >= 3) {
            flush();
            out.push_back(static_cast<uint8_t>(run));
            out.push_back(raw[at]);
            kinds.insert('r');
            at += run;
        } else {
            literal.push_back(raw[at++]);
            if (literal.size() == 91)
                flush();
        }
    }
    flush();
    return out;
}

// A Photo Scrap of the whole of `map`; lines that repeat become one repeated pattern.
Bytes Scrap(const IndexedPicture& map, bool colours, Kinds& kinds) {
    const int cards = map.width / 8;
    Bytes raw;
    for (int y = 0; y < map.height; ++y) {
        for (int x = 0; x < map.width; x += 8)
            raw.push_back(LineBits(map, x, y, colours ? CardColour(map, x, y / 8 * 8) : 0x01));
    }
    Bytes out = {static_cast<uint8_t>(cards), static_cast<uint8_t>(map.height & 0xFF),
                 static_cast<uint8_t>(map.height >> 8)};
    const auto line = [&](int y) {
        return std::span<const uint8_t>(raw).subspan(static_cast<size_t>(y * cards),
                                                     static_cast<size_t>(cards));
    };
    for (int y = 0; y < map.height;) {
        const Bytes code = CompactRuns(line(y), kinds);
        int same = 1;
        while (y + same < map.height && std::ranges::equal(line(y), line(y + same)))
            ++same;
        if (same >= 2 && code.size() <= 36) {
            out.push_back(static_cast<uint8_t>(219 + code.size()));
            out.push_back(static_cast<uint8_t>(same));
            kinds.insert('b');
        } else {
            same = 1;
        }
        out.insert(out.end(), code.begin(), code.end());
        y += same;
    }
    if (colours) {
        Bytes colourBytes;
        for (int y = 0; y < map.height; y += 8) {
            for (int x = 0; x < map.width; x += 8)
                colourBytes.push_back(CardColour(map, x, y));
        }
        const Bytes code = CompactRuns(colourBytes, kinds);
        out.insert(out.end(), code.begin(), code.end());
    }
    return out;
}

std::vector<std::span<const uint8_t>> Spans(const std::vector<Bytes>& records) {
    return {records.begin(), records.end()};
}

IndexedPicture Decode(const std::string& format, const std::vector<Bytes>& records) {
    if (format == "GeoPaint")
        return DecodeGeoPaint(Spans(records));
    if (format == "Photo Scrap")
        return DecodePhotoScrap(records.at(0));
    return DecodePhotoAlbum(Spans(records));
}

struct Built {
    std::vector<Bytes> records;
    IndexedPicture expected;
};

TEST(GeosPicturesTest, BuiltFromAColourMapDecodeBackToIt) {
    const std::vector<std::pair<std::string, std::function<Built(Kinds&)>>> cases = {
        {"GeoPaint",
         [](Kinds& kinds) {
             // Strips 0, 1 and 44 in colour, strip 3 without colours, the others blank.
             Built built{std::vector<Bytes>(45), Filled(640, 720, kWhite)};
             for (const int strip : {0, 1, 3, 44}) {
                 Paint(built.expected, strip * 16, 16, strip != 3);
                 built.records[static_cast<size_t>(strip)] =
                     PaintRecord(built.expected, strip, strip != 3, kinds);
             }
             built.records[3].resize(built.records[3].size() - 1);  // no end mark
             return built;
         }},
        {"Photo Scrap",
         [](Kinds& kinds) {
             // 21 lines: the last card row is cut at 5 lines.
             Built built{{}, Filled(40, 21, kWhite)};
             Paint(built.expected, 0, 21, true);
             built.records = {Scrap(built.expected, true, kinds)};
             return built;
         }},
        {"Photo Scrap",
         [](Kinds& kinds) {
             Built built{{}, Filled(24, 16, kWhite)};
             Paint(built.expected, 0, 16, false);
             built.records = {Scrap(built.expected, false, kinds)};
             return built;
         }},
        {"Photo Album",
         [](Kinds& kinds) {
             // Two scraps one under the other, an empty place, and the names.
             IndexedPicture first = Filled(32, 12, kWhite);
             Paint(first, 0, 12, true);
             IndexedPicture second = Filled(16, 9, kWhite);
             Paint(second, 0, 9, false);
             const std::string_view names = "first scrap\0second scrap\0"sv;
             Built built{{Scrap(first, true, kinds),
                          {},
                          Scrap(second, false, kinds),
                          Bytes(names.begin(), names.end())},
                         Filled(32, 12 + kAlbumGap + 9, kLightGrey)};
             for (int y = 0; y < 12; ++y)
                 for (int x = 0; x < 32; ++x)
                     At(built.expected, x, y) = At(first, x, y);
             for (int y = 0; y < 9; ++y)
                 for (int x = 0; x < 16; ++x)
                     At(built.expected, x, 12 + kAlbumGap + y) = At(second, x, y);
             return built;
         }},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const auto& [format, build] = cases[i];
        SCOPED_TRACE(testing::Message() << "case " << i << ": " << format);
        Kinds kinds;
        const Built built = build(kinds);
        EXPECT_EQ(kinds.size(), 3u) << "each kind of code is used";
        const IndexedPicture picture = Decode(format, built.records);
        EXPECT_EQ(picture.format, format);
        EXPECT_TRUE(picture.complete);
        ASSERT_EQ(picture.width, built.expected.width);
        ASSERT_EQ(picture.height, built.expected.height);
        EXPECT_EQ(picture.pixels, built.expected.pixels);
    }
}

struct Probe {
    int x;
    int y;
    uint8_t colour;
};

TEST(GeosPicturesTest, DamagedFilesDrawWhatTheyHold) {
    const Bytes inkCards(1280, 0xFF);
    Kinds kinds;
    Bytes colourCut = CompactPaint(inkCards, kinds);
    colourCut.pop_back();
    colourCut.insert(colourCut.end(), {0x88, 0x00, 0x8A, 0x25});  // spare, then 10 colours
    Bytes literals = {63};
    literals.insert(literals.end(), 63, 0xFF);

    // A scrap of 255 cards by kMaxScrapLines blank lines, in few bytes.
    Bytes tallest = {255, kMaxScrapLines & 0xFF, kMaxScrapLines >> 8};
    for (int lines = 0; lines < kMaxScrapLines; lines += 128)
        tallest.insert(tallest.end(), {225, 128, 127, 0, 127, 0, 1, 0});
    Bytes taller = tallest;
    taller[2] += 1;

    const struct {
        const char* name;
        std::string format;
        std::vector<Bytes> records;
        int width;
        int height;
        std::vector<Probe> probes;
    } cases[] = {
        // Card row 0's first 63 bytes: 7 cards and 7 lines of the 8th, black on white.
        {"paint bitmap cut",
         "GeoPaint",
         {{}, literals},
         640,
         720,
         {{0, 16, kBlack}, {63, 22, kBlack}, {56, 23, kWhite}, {0, 24, kWhite}}},
        {"paint colours cut",
         "GeoPaint",
         {colourCut},
         640,
         720,
         {{0, 0, 2}, {79, 7, 2}, {80, 0, kBlack}, {0, 8, kBlack}}},
        {"paint card cut", "GeoPaint", {{0x41, 0xFF, 0xFF, 0xFF}}, 640, 720, {{0, 0, kWhite}}},
        {"paint repeat without its byte",
         "GeoPaint",
         {{0x02, 0xFF, 0xFF, 0x85}},
         640,
         720,
         {{0, 1, kBlack}, {0, 2, kWhite}}},
        {"scrap header cut", "Photo Scrap", {{1, 8}}, 0, 0, {}},
        {"scrap of no width", "Photo Scrap", {{0, 8, 0, 8, 0}}, 0, 0, {}},
        {"scrap literal cut",
         "Photo Scrap",
         {{1, 16, 0, 0x8A, 0xFF, 0xFF, 0xFF, 0xFF}},
         8,
         16,
         {{0, 3, kBlack}, {0, 4, kWhite}}},
        {"scrap pattern in a pattern",
         "Photo Scrap",
         {{1, 4, 0, 0x02, 0xFF, 221, 2, 220, 1}},
         8,
         4,
         {{0, 1, kBlack}, {0, 2, kWhite}}},
        {"scrap pattern cut", "Photo Scrap", {{1, 8, 0, 221, 4, 0x81}}, 8, 8, {{0, 0, kWhite}}},
        {"scrap colours cut",
         "Photo Scrap",
         {{2, 8, 0, 16, 0xFF, 0x81, 0x25}},
         16,
         8,
         {{0, 7, 2}, {8, 7, kBlack}}},
        {"scrap too tall", "Photo Scrap", {taller}, 2040, kMaxScrapLines, {{0, 0, kWhite}}},
        {"album with a cut scrap",
         "Photo Album",
         {{1, 2, 0, 2, 0xFF}, {1, 16, 0, 0x8A, 0xFF}},
         8,
         2 + kAlbumGap + 16,
         {{0, 1, kBlack}, {0, 2, kLightGrey}, {0, 10, kBlack}, {0, 11, kWhite}}},
        {"album past its size",
         "Photo Album",
         {tallest, tallest, tallest},
         2040,
         2 * kMaxScrapLines + kAlbumGap,
         {{0, kMaxScrapLines, kLightGrey}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const IndexedPicture picture = Decode(c.format, c.records);
        EXPECT_FALSE(picture.complete);
        ASSERT_EQ(picture.width, c.width);
        ASSERT_EQ(picture.height, c.height);
        ASSERT_EQ(picture.pixels.size(), static_cast<size_t>(c.width) * c.height);
        for (const Probe& probe : c.probes)
            EXPECT_EQ(At(picture, probe.x, probe.y), probe.colour) << probe.x << "," << probe.y;
    }
}

// The GeoPaint pages of the corpus, checked by eye and held by a hash of their pixels.
TEST(GeosPicturesTest, CorpusGeoPaintPages) {
    const std::filesystem::path path =
        std::filesystem::path(VARNELLO_CORPUS_DIR) /
        "NeoGameDevelopmentNetwork_area10_geos_apps_development__mp33r11be.d71";
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << "no corpus";
    platform::PosixImageReader reader;
    const disk::ImageFile file = disk::CheckImageFile(path.string(), reader);
    disk::DiskImage image;
    ASSERT_EQ(disk::LoadImage(path.string(), file.format, file.size, reader, image).load,
              disk::Load::Loaded);
    const std::pair<std::string, uint64_t> pages[] = {
        {"GEOSMP1-1999.PIC", 2714153423777813132u},
        {"GEOSMP128+.PIC", 9087088717358260345u},
    };
    for (const auto& [name, hash] : pages) {
        SCOPED_TRACE(name);
        const disk::Directory dir = disk::ReadDirectory(image);
        const auto entry = std::find_if(dir.entries.begin(), dir.entries.end(), [&](auto& e) {
            const std::string padded(e.name.begin(), e.name.end());
            return padded.substr(0, padded.find('\xA0')) == name;
        });
        ASSERT_NE(entry, dir.entries.end());
        const std::optional<disk::ConvertedFile> converted = disk::ConvertGeosFile(image, *entry);
        ASSERT_TRUE(converted);
        const std::optional<disk::GeosFileParts> parts = disk::SplitConvertFile(converted->bytes);
        ASSERT_TRUE(parts && parts->records);
        EXPECT_EQ(std::string(parts->info.begin() + 75, parts->info.begin() + 86), "Paint Image");

        const IndexedPicture picture = DecodeGeoPaint(parts->recordList);
        EXPECT_EQ(picture.width, 640);
        EXPECT_EQ(picture.height, 720);
        EXPECT_TRUE(picture.complete);
        uint64_t fnv = 14695981039346656037u;
        for (const uint8_t pixel : picture.pixels)
            fnv = (fnv ^ pixel) * 1099511628211u;
        EXPECT_EQ(fnv, hash);
    }
}

}  // namespace
}  // namespace varnello::render
