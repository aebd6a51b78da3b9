#include "viewer/file_pictures.h"

#include "platform/png.h"
#include "render/bitmap_pictures.h"
#include "render/character_pictures.h"
#include "viewer/loose_picture.h"

namespace varnello::viewer {

std::optional<render::IndexedPicture> RecognisedPicture(const render::PictureInput& file,
                                                        bool lowerUpper,
                                                        const render::GlyphSource& glyphs) {
    if (std::optional<render::IndexedPicture> picture = render::DecodeBitmapPicture(file))
        return picture;
    return render::DecodeCharacterPicture(file, lowerUpper, glyphs);
}

render::GlyphSource GlyphsOrFilledCells(render::GlyphSource glyphs) {
    if (glyphs)
        return glyphs;
    return [](char32_t code) {
        render::GlyphRows rows{};
        if (code != U' ')
            rows.fill(0xFF);
        return rows;
    };
}

render::IndexedPicture PictureOfAnyFile(const render::PictureInput& file, bool lowerUpper,
                                        const render::GlyphSource& glyphs) {
    if (std::optional<render::IndexedPicture> picture = RecognisedPicture(file, lowerUpper, glyphs))
        return std::move(*picture);
    return render::RawHiresBitmap(file.data);
}

std::string PictureStatus(const render::IndexedPicture& picture) {
    return picture.complete ? picture.format
                            : picture.format + " (the file ends before the picture does)";
}

platform::RgbPicture RgbOf(const render::IndexedPicture& picture) {
    return {.width = picture.width,
            .height = picture.height,
            .rgb = render::PictureRgb(picture),
            .pixelAspect = render::kPalPixelAspect};
}

std::optional<platform::RgbPicture> LooseFilePicture(
    std::string_view format, const std::vector<uint8_t>& fileBytes,
    const std::function<std::array<uint8_t, 16>(char32_t)>& glyphs) {
    // A PC64 file's 26-byte header keeps the Commodore name ahead of the program.
    constexpr size_t kPc64Header = 26;
    constexpr size_t kPc64NameAt = 8;
    size_t at = 0;
    std::string name;
    if (format == "P00") {
        if (fileBytes.size() < kPc64Header)
            return std::nullopt;
        name.assign(fileBytes.begin() + kPc64NameAt, fileBytes.begin() + kPc64NameAt + 16);
        name.erase(name.find_last_not_of('\0') + 1);
        at = kPc64Header;
    } else if (format != "PRG") {
        return std::nullopt;
    }
    const std::span<const uint8_t> file = std::span(fileBytes).subspan(at);
    if (file.size() < 2)
        return std::nullopt;
    const std::optional<render::IndexedPicture> picture = RecognisedPicture(
        {.loadAddress = file[0] | file[1] << 8, .data = file.subspan(2), .name = name}, false,
        GlyphsOrFilledCells(glyphs));
    if (!picture)
        return std::nullopt;
    return RgbOf(*picture);
}

std::string PicturePng(const render::IndexedPicture& picture) {
    return platform::EncodePng(picture.width, picture.height, render::PictureRgb(picture),
                               platform::kPicturePngLevel);
}

}  // namespace varnello::viewer
