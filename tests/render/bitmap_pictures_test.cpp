#include "render/bitmap_pictures.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace varnello::render {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 200;
using Bytes = std::vector<uint8_t>;

// A picture to encode: its colour per pixel, and the colours a format keeps outside the
// screen bytes (the background of each line, the colour RAM of each cell), which the pixels
// alone do not tell.
enum class Kind { Hires, WhiteOnBlack, Multicolour, Fli };

struct Scene {
    Kind kind = Kind::Hires;
    std::function<uint8_t(int line)> background = [](int) { return uint8_t{0}; };
    Bytes source;    // what the bitmap holds
    Bytes expected;  // what the machine shows: FLI's first three columns in the background
};

int CellOf(int x, int y) {
    return y / 8 * 40 + x / 8;
}

// Every cell uses its own colours in a pattern that changes from pixel to pixel; FLI cells
// change their screen colours from line to line as well.
Scene MakeScene(Kind kind, std::function<uint8_t(int)> background) {
    Scene scene{kind, std::move(background), Bytes(kWidth * kHeight), {}};
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const int cell = CellOf(x, y);
            uint8_t colour = 0;
            if (kind == Kind::Hires || kind == Kind::WhiteOnBlack) {
                const bool ink = (x * 3 + y * 5 + x * y / 7) % 3 == 0;
                if (kind == Kind::WhiteOnBlack)
                    colour = ink ? 1 : 0;
                else
                    colour = static_cast<uint8_t>(ink ? cell % 8 : 8 + (cell + 3) % 8);
            } else {
                const int pair = x / 2;
                const int row = kind == Kind::Fli ? y % 8 : 0;
                const uint8_t choices[] = {
                    scene.background(y), static_cast<uint8_t>(8 + (cell + row) % 4),
                    static_cast<uint8_t>(12 + (cell * 3 + row) % 4),
                    static_cast<uint8_t>(4 + cell % 4),  // colour RAM
                };
                colour = choices[(pair * 7 + y * 3 + pair * y / 5) % 4];
            }
            scene.source[static_cast<size_t>(y) * kWidth + x] = colour;
        }
    }
    scene.expected = scene.source;
    if (kind == Kind::Fli) {
        for (int y = 0; y < kHeight; ++y)
            std::fill_n(scene.expected.begin() + y * kWidth, 24, scene.background(y));
    }
    return scene;
}

// The parts of the machine's memory that show the scene.
struct Parts {
    Bytes bitmap = Bytes(8000);
    Bytes screens = Bytes(8 * 1024);  // one screen, or FLI's eight 1024 bytes apart
    Bytes colour = Bytes(1000);
    Bytes lineBackgrounds = Bytes(200);
    uint8_t background = 0;
};

Parts Encode(const Scene& scene) {
    Parts parts;
    parts.background = scene.background(0);
    for (int y = 0; y < kHeight; ++y)
        parts.lineBackgrounds[y] = scene.background(y);
    // Which screen nibbles of a cell (or of a cell's line, for FLI) hold a colour yet.
    std::vector<std::array<int, 2>> slots(8 * 1024, {-1, -1});
    const bool multicolour = scene.kind == Kind::Multicolour || scene.kind == Kind::Fli;
    const int step = multicolour ? 2 : 1;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; x += step) {
            const int cell = CellOf(x, y);
            const uint8_t colour = scene.source[static_cast<size_t>(y) * kWidth + x];
            const int screen = scene.kind == Kind::Fli ? y % 8 * 1024 + cell : cell;
            int bits = 0;
            if (scene.kind == Kind::WhiteOnBlack) {
                bits = colour == 1 ? 1 : 0;  // no screen: set bits are white
            } else if (multicolour && colour == scene.background(y)) {
                bits = 0;
            } else if (multicolour && colour == 4 + cell % 4) {
                bits = 3;
                parts.colour[cell] = colour;
            } else {
                auto& slot = slots[screen];
                const int taken = slot[0] == colour   ? 0
                                  : slot[1] == colour ? 1
                                  : slot[0] < 0       ? 0
                                                      : 1;
                if (slot[taken] >= 0 && slot[taken] != colour)
                    ADD_FAILURE() << "more colours than a cell holds at " << x << "," << y;
                slot[taken] = colour;
                bits = multicolour ? taken + 1 : 1 - taken;
            }
            const int shift = multicolour ? 6 - (x % 8) : 7 - (x % 8);
            parts.bitmap[cell * 8 + y % 8] |= static_cast<uint8_t>(bits << shift);
        }
    }
    for (size_t i = 0; i < slots.size(); ++i) {
        const int high = std::max(slots[i][0], 0);
        const int low = slots[i][1] < 0 ? high : slots[i][1];
        parts.screens[i] = static_cast<uint8_t>(high << 4 | low);
    }
    return parts;
}

void Put(Bytes& file, size_t offset, const Bytes& part, size_t size) {
    std::copy_n(part.begin(), size, file.begin() + static_cast<ptrdiff_t>(offset));
}

// Runs of four or more bytes, and every byte equal to the escape, as escape sequences.
Bytes Pack(const Bytes& raw, uint8_t escape, bool countFirst) {
    Bytes packed;
    for (size_t i = 0; i < raw.size();) {
        size_t run = 1;
        while (i + run < raw.size() && raw[i + run] == raw[i] && run < 255)
            ++run;
        if (run >= 4 || raw[i] == escape) {
            const auto count = static_cast<uint8_t>(run);
            packed.insert(packed.end(),
                          {escape, countFirst ? count : raw[i], countFirst ? raw[i] : count});
            i += run;
        } else {
            packed.push_back(raw[i++]);
        }
    }
    return packed;
}
Bytes PackDoodle(const Bytes& raw) {
    return Pack(raw, 0xFE, false);
}
Bytes PackAmica(const Bytes& raw) {
    Bytes packed = Pack(raw, 0xC2, true);
    packed.insert(packed.end(), {0xC2, 0x00});
    return packed;
}

// The files as the programs save them (after the load address).
Bytes Koala(const Parts& p) {
    Bytes file(10001);
    Put(file, 0, p.bitmap, 8000);
    Put(file, 8000, p.screens, 1000);
    Put(file, 9000, p.colour, 1000);
    file[10000] = p.background;
    return file;
}
Bytes DoodleLayout(const Parts& p) {
    Bytes file(9216);
    Put(file, 0, p.screens, 1000);
    Put(file, 1024, p.bitmap, 8000);
    return file;
}
Bytes FliLayout(const Parts& p) {
    Bytes file(17407);
    Put(file, 0, p.colour, 1000);
    Put(file, 1024, p.screens, 8192);
    Put(file, 9216, p.bitmap, 8000);
    return file;
}

struct FormatCase {
    std::string format;
    int loadAddress;
    std::string name;
    Kind kind;
    uint8_t background;
    std::function<Bytes(const Parts&)> file;
};

TEST(BitmapPicturesTest, EachFormatDecodesBackToItsPicture) {
    const FormatCase cases[] = {
        {"Koala Painter", 0x6000, "\x81PIC A", Kind::Multicolour, 2, Koala},
        {"Advanced Art Studio", 0x2000, "x", Kind::Multicolour, 1,
         [](const Parts& p) {
             Bytes file(10016);
             Put(file, 0, p.bitmap, 8000);
             Put(file, 8000, p.screens, 1000);
             file[9001] = p.background;
             Put(file, 9016, p.colour, 1000);
             return file;
         }},
        {"Art Studio", 0x2000, "x", Kind::Hires, 0,
         [](const Parts& p) {
             Bytes file(9007);
             Put(file, 0, p.bitmap, 8000);
             Put(file, 8000, p.screens, 1000);
             return file;
         }},
        {"Doodle", 0x5C00, "x", Kind::Hires, 0, DoodleLayout},
        {"Doodle (compressed)", 0x5C00, "JJPICTURE", Kind::Hires, 0,
         [](const Parts& p) { return PackDoodle(DoodleLayout(p)); }},
        {"Hi-Eddi", 0x2000, "x", Kind::Hires, 0,
         [](const Parts& p) {
             Bytes file(9216);
             Put(file, 0, p.bitmap, 8000);
             Put(file, 8192, p.screens, 1000);
             return file;
         }},
        {"Amica Paint", 0x4000, "[B]PICTURE", Kind::Multicolour, 3,
         [](const Parts& p) {
             Bytes file = Koala(p);
             file.resize(10257, 0xC2);  // the colour cycling table
             return PackAmica(file);
         }},
        {"Blazing Paddles", 0xA000, "x", Kind::Multicolour, 2,
         [](const Parts& p) {
             Bytes file(10240);
             Put(file, 0, p.bitmap, 8000);
             file[8064] = p.background;
             Put(file, 8192, p.screens, 1000);
             Put(file, 9216, p.colour, 1000);
             return file;
         }},
        {"Artist 64", 0x4000, "x", Kind::Multicolour, 1,
         [](const Parts& p) {
             Bytes file(10240);
             Put(file, 0, p.bitmap, 8000);
             Put(file, 8192, p.screens, 1000);
             Put(file, 9216, p.colour, 1000);
             file[10239] = p.background;
             return file;
         }},
        {"Rainbow Painter", 0x5C00, "x", Kind::Multicolour, 0,
         [](const Parts& p) {
             Bytes file(10240);
             Put(file, 0, p.screens, 1000);
             Put(file, 1024, p.bitmap, 8000);
             Put(file, 9216, p.colour, 1000);
             return file;
         }},
        {"FLI", 0x3C00, "x", Kind::Fli, 0, FliLayout},
        {"FLI", 0x3B00, "x", Kind::Fli, 0xFF,  // a background colour for each line
         [](const Parts& p) {
             Bytes file = FliLayout(p);
             file.insert(file.begin(), 256, 0);
             file.resize(17472);
             Put(file, 0, p.lineBackgrounds, 200);
             return file;
         }},
        {"Hires bitmap", 0xE000, "x", Kind::WhiteOnBlack, 0,
         [](const Parts& p) { return Bytes(p.bitmap.begin(), p.bitmap.end()); }},
        {"Hires bitmap", 0x4000, "x", Kind::Hires, 0,
         [](const Parts& p) {
             Bytes file(9000);
             Put(file, 0, p.bitmap, 8000);
             Put(file, 8000, p.screens, 1000);
             return file;
         }},
        {"Multicolour bitmap", 0xA000, "x", Kind::Multicolour, 3, Koala},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.format + " at " + std::to_string(c.loadAddress));
        const uint8_t fixed = c.background;
        const Scene scene = MakeScene(c.kind, [fixed](int line) {
            return fixed == 0xFF ? static_cast<uint8_t>(line % 4) : fixed;
        });
        const Bytes file = c.file(Encode(scene));
        const auto picture = DecodeBitmapPicture({c.loadAddress, file, c.name});
        ASSERT_TRUE(picture.has_value());
        EXPECT_EQ(picture->format, c.format);
        EXPECT_TRUE(picture->complete);
        ASSERT_EQ(picture->width, kWidth);
        ASSERT_EQ(picture->height, kHeight);
        EXPECT_TRUE(picture->pixels == scene.expected);
    }
}

struct RecogniseCase {
    std::optional<int> loadAddress;
    size_t fileLength;  // with the load address
    std::string name;
    std::string format;  // "" for none
    bool complete;
};

TEST(BitmapPicturesTest, AddressLengthAndNameTellTheFormat) {
    const RecogniseCase cases[] = {
        {0x6000, 10003, "ANYTHING", "Koala Painter", true},
        {std::nullopt, 10003, "PIC.KOA", "", true},  // no load address
        {0x6001, 10003, "PIC.KOA", "", true},        // the length alone
        {0x6000, 10004, "PIC.KOA", "", true},        // the name alone
        {0x6000, 5002, "pic.koa", "Koala Painter", false},
        {0x6000, 5002, "\x81PIC B", "Koala Painter", false},
        {0x6000, 5002, "PICTURE", "", true},
        {0x6000, 2, "x.KLA", "Koala Painter", false},
        {0x5C00, 9218, "x", "Doodle", true},
        {0x5C00, 4000, "DDPIC", "Doodle", false},
        {0x2000, 9218, "x.jj", "Hi-Eddi", true},  // a whole file before a packed one
        {0x5C00, 500, "x", "", true},             // packed files are told by their names
        {0x5C00, 500, "x.JJ", "Doodle (compressed)", false},
        {0x5C00, 500, "\xCA\xCAPIC", "Doodle (compressed)", false},  // shifted PETSCII
        {0x4000, 500, "[b]x.prg", "Amica Paint", false},
        {0x4000, 500, "x.ami", "Amica Paint", false},
        {0x4000, 500, "ami", "", true},
        {0x2000, 9009, "x", "Art Studio", true},
        {0x2000, 9002, "x", "Hires bitmap", true},
        {0x1000, 9002, "x", "", true},  // not where a bitmap can lie
        {0xE000, 8002, "x", "Hires bitmap", true},
        {0x6000, 8002, "x", "Hires bitmap", true},
        {0x4000, 10003, "x", "Multicolour bitmap", true},
        {0x4000, 10242, "x", "Artist 64", true},
        {0x3C00, 17409, "x", "FLI", true},
        {0x3C00, 17218, "x.fli", "FLI", true},  // without the unused end of the bitmap
        {0x3C00, 17000, "x.fli", "FLI", false},
        {0x3C00, 17218, "x", "", true},
    };
    for (const RecogniseCase& c : cases) {
        SCOPED_TRACE(c.name + " " + std::to_string(c.fileLength));
        const Bytes data(c.fileLength - 2, 0x55);
        const auto picture = DecodeBitmapPicture({c.loadAddress, data, c.name});
        if (c.format.empty()) {
            EXPECT_FALSE(picture.has_value());
            continue;
        }
        ASSERT_TRUE(picture.has_value());
        EXPECT_EQ(picture->format, c.format);
        EXPECT_EQ(picture->complete, c.complete);
        EXPECT_EQ(picture->pixels.size(), static_cast<size_t>(kWidth) * kHeight);
    }
}

// A file cut short draws what it holds; the rest of the picture stays in the cells' paper.
TEST(BitmapPicturesTest, ShortFileDrawsWhatItHolds) {
    const Scene scene = MakeScene(Kind::Hires, [](int) { return uint8_t{0}; });
    const Parts parts = Encode(scene);
    Bytes file = DoodleLayout(parts);
    file.resize(1024 + 10 * 320);  // the screen and ten rows of cells
    const auto picture = DecodeBitmapPicture({0x5C00, file, "DDSHORT"});
    ASSERT_TRUE(picture.has_value());
    EXPECT_FALSE(picture->complete);
    const size_t read = static_cast<size_t>(80) * kWidth;
    EXPECT_TRUE(
        std::equal(scene.expected.begin(), scene.expected.begin() + read, picture->pixels.begin()));
    for (int y = 80; y < kHeight; y += 37) {
        for (int x = 0; x < kWidth; x += 13)
            EXPECT_EQ(picture->pixels[y * kWidth + x], parts.screens[CellOf(x, y)] & 0x0F);
    }
}

TEST(BitmapPicturesTest, DamagedStreamsStayInsideThePicture) {
    struct StreamCase {
        std::string what;
        int loadAddress;
        std::string name;
        Bytes stream;
        bool complete;
        uint8_t firstPixel;
    };
    Bytes endless;
    for (int i = 0; i < 100; ++i)
        endless.insert(endless.end(), {0xC2, 0xFF, 0x55});
    Bytes endlessDoodle;
    for (int i = 0; i < 100; ++i)
        endlessDoodle.insert(endlessDoodle.end(), {0xFE, 0xA1, 0xFF});
    const StreamCase cases[] = {
        // A screen byte and no bitmap: the cell's paper.
        {"Doodle: cut inside a run", 0x5C00, "x.jj", {0x21, 0xFE, 0x33}, false, 1},
        {"Doodle: cut after the escape", 0x5C00, "x.jj", {0xFE}, false, 0},
        {"Doodle: runs past the end", 0x5C00, "x.jj", endlessDoodle, true, 10},
        // Bitmap bytes and no colours.
        {"Amica: no end mark", 0x4000, "x.ami", {0xC2, 0x10, 0x55, 0xC2}, false, 0},
        {"Amica: end mark at once", 0x4000, "x.ami", {0xC2, 0x00, 0xC2, 0xFF, 0x55}, false, 0},
        {"Amica: runs past the end", 0x4000, "x.ami", endless, true, 5},
    };
    for (const StreamCase& c : cases) {
        SCOPED_TRACE(c.what);
        const auto picture = DecodeBitmapPicture({c.loadAddress, c.stream, c.name});
        ASSERT_TRUE(picture.has_value());
        EXPECT_EQ(picture->complete, c.complete);
        ASSERT_EQ(picture->pixels.size(), static_cast<size_t>(kWidth) * kHeight);
        EXPECT_EQ(picture->pixels[0], c.firstPixel);
    }
}

TEST(BitmapPicturesTest, RawHiresBitmapShowsTheRowsOfCellsHeld) {
    Bytes data(330);
    data[0] = 0x80;    // the first pixel of the first cell
    data[9] = 0x01;    // the last pixel of the second cell's second line
    data[329] = 0xFF;  // the second row of cells: its second cell's second line
    const IndexedPicture picture = RawHiresBitmap(data);
    ASSERT_EQ(picture.width, kWidth);
    ASSERT_EQ(picture.height, 16);
    EXPECT_EQ(picture.pixels[0], 1);
    EXPECT_EQ(picture.pixels[1], 0);
    EXPECT_EQ(picture.pixels[kWidth + 15], 1);
    EXPECT_EQ(picture.pixels[9 * kWidth + 8], 1);
    EXPECT_EQ(picture.pixels[9 * kWidth + 15], 1);
    EXPECT_EQ(picture.pixels[9 * kWidth + 16], 0);
    EXPECT_EQ(RawHiresBitmap(Bytes(20000, 0xFF)).height, kHeight);
    EXPECT_EQ(RawHiresBitmap({}).height, 0);
}

struct CorpusCase {
    std::string file;
    std::string format;  // "" for a file no format tells
};

TEST(BitmapPicturesTest, CorpusPicturesDecodeWhole) {
    const std::filesystem::path folder =
        std::filesystem::path(VARNELLO_CORPUS_DIR).parent_path() / "corpus-pictures";
    if (!std::filesystem::is_directory(folder))
        GTEST_SKIP() << "no corpus-pictures folder beside " << VARNELLO_CORPUS_DIR;
    const CorpusCase cases[] = {
        {"PIC_COS1.koa", "Koala Painter"},
        {"PIC_GDC.koa", ""},  // its load address reads $0000
        {"NavySeals.ocp.mpic", "Advanced Art Studio"},
        {"demo-meyes.mpic", "Advanced Art Studio"},
        {"Deep_Strike.aas", "Art Studio"},
        {"Frontpic.art", "Art Studio"},
        {"ZX-FLORD.PIC", "Art Studio"},
        {"tomahawk-fromzx.art", "Art Studio"},
        {"Frontpic.iph", "Hires bitmap"},
        {"albert.dd", "Doodle"},
        {"Hii-Eddi.hed", "Hi-Eddi"},
        {"JJMACROSS.JJ", "Doodle (compressed)"},
        {"godot.JJ", "Doodle (compressed)"},
        {"[b]abstrakcja.ami", "Amica Paint"},
        {"[b]c64!_by_angus_aka_Witold_Boguniewicz.ami", "Amica Paint"},
        {"[b]dragon04a.ami", "Amica Paint"},
        {"[b]future.ami", "Amica Paint"},
        {"[b]rat!.ami", "Amica Paint"},
        {"[b]rdrm1a.ami", "Amica Paint"},
        {"[b]stormlord.[b]", "Amica Paint"},
        {"worldmap.pi", "Blazing Paddles"},
        {"PPA3BYI.A64", "Artist 64"},
        {"Cyber30a-x.rp", "Rainbow Painter"},
        {"cpu.fli", "FLI"},
        {"giger1.fli", "FLI"},
        {"rose.fli", "FLI"},
        {"spacewalk.fli", "FLI"},
        {"ALAPALOOZA.BML", "FLI"},
        {"test.bml", "FLI"},
        {"Gunpaint.gun", ""},
        {"test.mci", ""},
    };
    for (const CorpusCase& c : cases) {
        SCOPED_TRACE(c.file);
        std::ifstream stream(folder / c.file, std::ios::binary);
        const Bytes bytes{std::istreambuf_iterator<char>(stream), {}};
        ASSERT_GE(bytes.size(), 2u);
        const PictureInput input{bytes[0] | bytes[1] << 8, std::span(bytes).subspan(2), c.file};
        const auto picture = DecodeBitmapPicture(input);
        if (c.format.empty()) {
            EXPECT_FALSE(picture.has_value());
            continue;
        }
        ASSERT_TRUE(picture.has_value());
        EXPECT_EQ(picture->format, c.format);
        EXPECT_TRUE(picture->complete);
        EXPECT_EQ(picture->width, kWidth);
        EXPECT_EQ(picture->height, kHeight);
    }
}

}  // namespace
}  // namespace varnello::render
