// A picture ready to paint: three bytes a pixel, and the shape of a pixel.
#pragma once

#include <cstdint>
#include <vector>

namespace varnello::platform {

// The zlib level pictures of files are written at (Save View As, varnello-cli view --png):
// zlib's default, a tenth larger than its best on noisy pictures in a third of the time.
constexpr int kPicturePngLevel = 6;

struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  // red, green, blue a pixel, row after row
    // How wide a pixel is drawn against its height: the machine's screen pixels are not square.
    double pixelAspect = 1.0;
};

}  // namespace varnello::platform
