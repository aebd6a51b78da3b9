// GEOS file info and GeoWrite documents: the info block read and its page written, the
// records decoded as a document's pages, the data as a text scrap.
//
// Input: an option byte (bit 0: a version 1 document; bit 1: an entry's 30 bytes and an info
// block's 254 come first), then records, each a number byte, a length byte (times 4) and its
// bytes; the same bytes after the option are also read as a text scrap.
#include <cstdint>
#include <span>
#include <vector>

#include "render/geos_info.h"
#include "render/geowrite.h"
#include "viewer/geos_info_page.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    using namespace varnello;
    if (size < 1)
        return 0;
    const uint8_t option = bytes[0];
    std::span<const uint8_t> input(bytes + 1, size - 1);

    constexpr size_t kEntrySize = 30;
    constexpr size_t kInfoSize = 254;
    if ((option & 2) && input.size() >= kEntrySize + kInfoSize) {
        const std::optional<render::GeosInfo> info =
            render::ReadGeosInfo(input.first(kEntrySize), input.subspan(kEntrySize, kInfoSize));
        if (!info || (info->icon.width != 0 && info->icon.pixels.size() != 24 * 21))
            __builtin_trap();
        viewer::GeosInfoPage(*info, "name", "Application data");
        input = input.subspan(kEntrySize + kInfoSize);
    }

    std::vector<std::span<const uint8_t>> records(127);
    for (size_t at = 0; at + 2 <= input.size();) {
        const size_t length = std::min<size_t>(input[at + 1] * size_t{4}, input.size() - at - 2);
        records[input[at] % records.size()] = input.subspan(at + 2, length);
        at += 2 + length;
    }
    const render::GeoWriteDocument document =
        render::DecodeGeoWrite(records, option & 1 ? "Write Image V1.1" : "Write Image V2.1");
    if (document.pages.size() > 61)
        __builtin_trap();
    render::GeoWritePlainText(document);
    render::GeoWritePlainText(render::DecodeTextScrap(input));
    return 0;
}
