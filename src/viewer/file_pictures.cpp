#include "viewer/file_pictures.h"

#include "platform/png.h"
#include "render/bitmap_pictures.h"

namespace varnello::viewer {

std::optional<render::IndexedPicture> RecognisedPicture(const render::PictureInput& file,
                                                        bool lowerUpper) {
    (void)lowerUpper;
    return render::DecodeBitmapPicture(file);
}

render::IndexedPicture PictureOfAnyFile(const render::PictureInput& file, bool lowerUpper) {
    if (std::optional<render::IndexedPicture> picture = RecognisedPicture(file, lowerUpper))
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

std::string PicturePng(const render::IndexedPicture& picture) {
    return platform::EncodePng(picture.width, picture.height, render::PictureRgb(picture));
}

}  // namespace varnello::viewer
