#include "render/bitmap_pictures.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "render/bitmap_drawing.h"

namespace varnello::render {
namespace {

enum class Packing {
    None,
    Doodle,  // $FE value count: `count` times `value`; any other byte stands for itself
    Amica,   // $C2 count value: `count` times `value`; $C2 $00 ends the picture
};

constexpr int kAnyBitmapAddress = -1;  // a plain bitmap saved from wherever it lay
constexpr std::array<int, 5> kBitmapAddresses = {0x2000, 0x4000, 0x6000, 0xA000, 0xE000};

constexpr int kNone = BitmapLayout::kNone;
constexpr BitmapMode kHires = BitmapMode::Hires;
constexpr BitmapMode kMulticolour = BitmapMode::Multicolour;
constexpr BitmapMode kFli = BitmapMode::Fli;

struct BitmapFormat {
    std::string_view name;
    int loadAddress;
    // The file's length with its load address; for a packed format, the unpacked bytes.
    size_t length;
    Packing packing;
    // How the program names its files: the start of the name on a disk, host extensions.
    std::string_view namePrefix;
    std::array<std::string_view, 3> extensions;
    BitmapLayout layout;
};

// Whole files are told by address and length, in this order; a packed file or one cut short by
// its address and name. Layouts: mode, then the offsets (after the load address) of the bitmap,
// screen, colour RAM, background and line backgrounds.
// clang-format off
constexpr std::array<BitmapFormat, 15> kFormats = {{
    {"Koala Painter",       0x6000, 10003, Packing::None, "\x81PIC ", {"koa", "kla"},
     {kMulticolour, 0, 8000, 9000, 10000}},
    {"Advanced Art Studio", 0x2000, 10018, Packing::None, "", {"ocp", "mpic"},
     {kMulticolour, 0, 8000, 9016, 9001}},
    {"Art Studio",          0x2000, 9009, Packing::None, "", {"aas", "art", "hpi"},
     {kHires, 0, 8000}},
    // Screen at $5C00, bitmap at $6000.
    {"Doodle",              0x5C00, 9218, Packing::None, "DD", {"dd", "ddl"},
     {kHires, 1024, 0}},
    {"Doodle (compressed)", 0x5C00, 9216, Packing::Doodle, "JJ", {"jj"},
     {kHires, 1024, 0}},
    // Bitmap at $2000, screen at $4000.
    {"Hi-Eddi",             0x2000, 9218, Packing::None, "", {"hed"},
     {kHires, 0, 8192}},
    // Koala's layout followed by a 256-byte colour cycling table.
    {"Amica Paint",         0x4000, 10257, Packing::Amica, "[B]", {"ami"},
     {kMulticolour, 0, 8000, 9000, 10000}},
    {"Blazing Paddles",     0xA000, 10242, Packing::None, "", {"pi"},
     {kMulticolour, 0, 8192, 9216, 8064}},
    {"Artist 64",           0x4000, 10242, Packing::None, "", {"a64"},
     {kMulticolour, 0, 8192, 9216, 10239}},
    // Screen at $5C00, bitmap at $6000, colour RAM at $8000; no background byte: black.
    {"Rainbow Painter",     0x5C00, 10242, Packing::None, "", {"rp"},
     {kMulticolour, 1024, 0, 9216, kNone}},
    // Colour RAM at $3C00, eight screens from $4000, bitmap at $6000.
    {"FLI",                 0x3C00, 17409, Packing::None, "", {"fli"},
     {kFli, 9216, 1024, 0}},
    // The same behind a table of the 200 lines' background colours at $3B00.
    {"FLI",                 0x3B00, 17474, Packing::None, "", {"fli", "bml"},
     {kFli, 9472, 1280, 256, kNone, 0}},
    {"Hires bitmap",        kAnyBitmapAddress, 8002, Packing::None, "", {},
     {kHires, 0}},
    {"Hires bitmap",        kAnyBitmapAddress, 9002, Packing::None, "", {},
     {kHires, 0, 8000}},
    {"Multicolour bitmap",  kAnyBitmapAddress, 10003, Packing::None, "", {},
     {kMulticolour, 0, 8000, 9000, 10000}},
}};
// clang-format on

// Letters compared without case: ASCII's small letters and PETSCII's shifted ones.
char Folded(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 'a' && u <= 'z')
        return static_cast<char>(u - 0x20);
    if (u >= 0xC1 && u <= 0xDA)
        return static_cast<char>(u - 0x80);
    return c;
}

bool SameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return Folded(x) == Folded(y);
           });
}

bool NamedLike(const BitmapFormat& format, std::string_view name) {
    if (!format.namePrefix.empty() && name.size() >= format.namePrefix.size() &&
        SameText(name.substr(0, format.namePrefix.size()), format.namePrefix))
        return true;
    return std::any_of(format.extensions.begin(), format.extensions.end(),
                       [name](std::string_view extension) {
                           return !extension.empty() && name.size() > extension.size() &&
                                  name[name.size() - extension.size() - 1] == '.' &&
                                  SameText(name.substr(name.size() - extension.size()), extension);
                       });
}

bool LoadsAt(const BitmapFormat& format, int address) {
    if (format.loadAddress != kAnyBitmapAddress)
        return format.loadAddress == address;
    return std::find(kBitmapAddresses.begin(), kBitmapAddresses.end(), address) !=
           kBitmapAddresses.end();
}

const BitmapFormat* FormatOf(const PictureInput& file) {
    const size_t length = file.data.size() + 2;
    for (const BitmapFormat& format : kFormats) {
        if (format.packing == Packing::None && format.length == length &&
            LoadsAt(format, *file.loadAddress))
            return &format;
    }
    for (const BitmapFormat& format : kFormats) {
        if ((format.packing != Packing::None || length < format.length) &&
            LoadsAt(format, *file.loadAddress) && NamedLike(format, file.name))
            return &format;
    }
    return nullptr;
}

// Unpacks a run-length stream into at most `size` bytes: a run that would go past them is cut
// there, and a stream cut inside a run gives what came before it.
std::vector<uint8_t> Unpack(std::span<const uint8_t> packed, Packing packing, size_t size) {
    const uint8_t escape = packing == Packing::Doodle ? 0xFE : 0xC2;
    std::vector<uint8_t> out;
    out.reserve(size);
    size_t at = 0;
    while (at < packed.size() && out.size() < size) {
        const uint8_t byte = packed[at++];
        if (byte != escape) {
            out.push_back(byte);
            continue;
        }
        if (at + 1 > packed.size())
            break;
        if (packing == Packing::Amica && packed[at] == 0)
            break;  // the end mark
        if (at + 2 > packed.size())
            break;
        const uint8_t value = packing == Packing::Doodle ? packed[at] : packed[at + 1];
        const size_t count = packing == Packing::Doodle ? packed[at + 1] : packed[at];
        at += 2;
        out.insert(out.end(), std::min(count, size - out.size()), value);
    }
    return out;
}

}  // namespace

std::optional<IndexedPicture> DecodeBitmapPicture(const PictureInput& file) {
    if (!file.loadAddress)
        return std::nullopt;
    const BitmapFormat* format = FormatOf(file);
    if (format == nullptr)
        return std::nullopt;
    std::vector<uint8_t> unpacked;
    std::span<const uint8_t> data = file.data;
    if (format->packing != Packing::None) {
        unpacked = Unpack(file.data, format->packing, format->length);
        data = unpacked;
    }
    IndexedPicture picture = DrawBitmap(data, format->layout);
    picture.format = std::string(format->name);
    picture.complete = data.size() >= LayoutEnd(format->layout);
    return picture;
}

IndexedPicture RawHiresBitmap(std::span<const uint8_t> data) {
    constexpr size_t kCellRowBytes = 320;
    const auto cellRows = static_cast<int>(std::min<size_t>(
        25, (std::min<size_t>(data.size(), 8000) + kCellRowBytes - 1) / kCellRowBytes));
    IndexedPicture picture = DrawBitmap(data, BitmapLayout{BitmapMode::Hires, 0}, cellRows);
    picture.format = "Hires bitmap";
    return picture;
}

}  // namespace varnello::render
