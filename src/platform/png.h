// Writing pictures as PNG files: 8-bit RGB, no interlace.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace varnello::platform {

// The PNG file of a picture of width x height pixels, three bytes (red, green, blue) a pixel,
// row after row; empty when the sizes do not match the bytes or zlib fails. `level` is zlib's
// compression level: 9 for the smallest file, 1 where time counts more than bytes.
std::string EncodePng(int width, int height, std::span<const uint8_t> rgb, int level = 9);

}  // namespace varnello::platform
