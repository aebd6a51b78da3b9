// GEOS pictures: GeoPaint pages, Photo Scraps and Photo Albums.
//
// Input: a kind byte (0 GeoPaint, 1 Photo Scrap, 2 Photo Album, modulo 3), then the records,
// each ended by the two bytes 0xA5 0x5A (the last one by the input's end); a Photo Scrap is the
// first record.
#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "render/geos_pictures.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    using namespace varnello::render;
    if (size < 1)
        return 0;
    constexpr uint8_t kMarker[] = {0xA5, 0x5A};
    const std::span<const uint8_t> input(bytes + 1, size - 1);
    std::vector<std::span<const uint8_t>> records;
    auto start = input.begin();
    while (true) {
        const auto end = std::search(start, input.end(), std::begin(kMarker), std::end(kMarker));
        records.emplace_back(start, end);
        if (end == input.end())
            break;
        start = end + 2;
    }

    IndexedPicture picture;
    switch (bytes[0] % 3) {
        case 0:
            picture = DecodeGeoPaint(records);
            if (picture.width != 640 || picture.height != 720)
                __builtin_trap();
            break;
        case 1:
            picture = DecodePhotoScrap(records[0]);
            if (picture.width > 255 * 8 || picture.height > kMaxScrapLines)
                __builtin_trap();
            break;
        default:
            picture = DecodePhotoAlbum(records);
            if (static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) >
                static_cast<size_t>(kMaxAlbumPixels))
                __builtin_trap();
            break;
    }
    if (picture.pixels.size() !=
        static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height))
        __builtin_trap();
    if (std::any_of(picture.pixels.begin(), picture.pixels.end(),
                    [](uint8_t pixel) { return pixel > 15; }))
        __builtin_trap();
    return 0;
}
