// PETSCII screens, character sets and sprites: any file gives a picture whose pixels fill its
// size with colours 0-15, or none.
//
// Input: an option byte (bits 0-2: the data's length, as given or one of the lengths that the
// decoder looks for, the data cut or padded with zeros to it; bits 3-5: the name; bit 6: the
// lower/upper case set; bit 7: no load address), two bytes of load address, then the data.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "render/character_pictures.h"

namespace {

constexpr std::array<size_t, 8> kLengths = {0, 1000, 2000, 512, 1024, 2048, 4096, 64 * 3};
constexpr std::array<std::string_view, 8> kNames = {
    "",          "FONT",      "SPRITES", "art.pet",
    "multi.fnt", "MULTI.MOB", "x.chr",   "\xD3\xC3\xD2\xC5\xC5\xCE"};

// A cell whose rows follow from the code.
varnello::render::GlyphRows FakeGlyph(char32_t code) {
    varnello::render::GlyphRows rows{};
    for (size_t y = 0; y < rows.size(); ++y)
        rows[y] = static_cast<uint8_t>(code >> (y % 3 * 8)) ^ static_cast<uint8_t>(y);
    return rows;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    using namespace varnello;
    if (size < 3)
        return 0;
    const uint8_t options = bytes[0];
    std::vector<uint8_t> data(bytes + 3, bytes + size);
    if (const size_t length = kLengths[options & 7]; length != 0)
        data.resize(length);
    render::PictureInput file;
    if ((options & 0x80) == 0)
        file.loadAddress = bytes[1] | bytes[2] << 8;
    file.data = data;
    file.name = kNames[options >> 3 & 7];
    const std::optional<render::IndexedPicture> picture =
        render::DecodeCharacterPicture(file, (options & 0x40) != 0, FakeGlyph);
    if (!picture)
        return 0;
    if (picture->width <= 0 || picture->height <= 0 ||
        picture->pixels.size() !=
            static_cast<size_t>(picture->width) * static_cast<size_t>(picture->height))
        __builtin_trap();
    for (const uint8_t pixel : picture->pixels) {
        if (pixel > 15)
            __builtin_trap();
    }
    return 0;
}
