// Thumbnails of picture files: a loose program file that holds a picture format.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/rgb_picture.h"

namespace varnello::viewer {

// The picture of a loose program file (a PRG or PC64 file, `format` as the listing names it)
// when its one file is a picture format read, for thumbnails (`glyphs` as
// DialogOptions::glyphs); nothing for any other image.
std::optional<platform::RgbPicture> LooseFilePicture(
    std::string_view format, const std::vector<uint8_t>& fileBytes,
    const std::function<std::array<uint8_t, 16>(char32_t)>& glyphs);

}  // namespace varnello::viewer
