// The bitmap picture decoders: any bytes, under names that the packed and cut-short formats are
// told by, give a picture of 320x200 pixels of colours 0-15 or none.
//
// Input: a byte choosing the name, then the file with its load address.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "render/bitmap_pictures.h"

namespace {

constexpr std::array<std::string_view, 8> kNames = {
    "PICTURE", "\x81PIC A", "x.jj", "[B]PICTURE", "DDPICTURE", "x.fli", "x.koa", "x.hed",
};

void CheckPixels(const varnello::render::IndexedPicture& picture) {
    if (picture.width != 320 || picture.height < 0 || picture.height > 200 ||
        picture.pixels.size() != static_cast<size_t>(picture.width) * picture.height)
        __builtin_trap();
    for (const uint8_t pixel : picture.pixels) {
        if (pixel > 15)
            __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    using namespace varnello;
    if (size < 1)
        return 0;
    const std::span<const uint8_t> file(bytes + 1, size - 1);
    render::PictureInput input;
    input.name = kNames[bytes[0] % kNames.size()];
    if (file.size() >= 2) {
        input.loadAddress = file[0] | file[1] << 8;
        input.data = file.subspan(2);
    }
    if (const auto picture = render::DecodeBitmapPicture(input)) {
        if (picture->height != 200)
            __builtin_trap();
        CheckPixels(*picture);
    }
    CheckPixels(render::RawHiresBitmap(file));
    return 0;
}
