#include "support/geos_disk.h"

#include <algorithm>

namespace varnello::test {

GeosDisk::GeosDisk(uint8_t structure, Block first) {
    constexpr uint8_t kUsr = 0x83;
    constexpr uint8_t kApplication = 6;
    disk.SetEntry(1, 0,
                  {.type = kUsr, .first = first, .name = "GEOS FILE", .geosType = kApplication});
    uint8_t* entry = Entry();
    entry[21] = 17;  // the info block
    entry[22] = 1;
    entry[23] = structure;
    const uint8_t date[5] = {93, 4, 30, 12, 5};
    std::copy(std::begin(date), std::end(date), entry + 25);

    // Track 17, which holds the file, is marked used in the block map, as a drive leaves it.
    std::fill_n(disk.BlockAt(18, 0) + 4 * 17, 4, 0);

    uint8_t* info = disk.BlockAt(17, 1);
    const std::vector<uint8_t> data = GeosData(254, 9);
    std::copy(data.begin(), data.end(), info + 2);
    info[0] = 0x00;
    info[1] = 0xFF;
    info[2] = 3;  // the icon: 3 bytes wide, 21 lines high, 63 bytes
    info[3] = 21;
    info[4] = 0xBF;
    info[0x44] = kUsr;  // type, GEOS type and structure as in the entry
    info[0x45] = kApplication;
    info[0x46] = structure;
}

void GeosDisk::SetIndex(const std::vector<uint8_t>& pairs) {
    uint8_t* index = disk.BlockAt(17, 0);
    index[0] = 0x00;
    index[1] = 0xFF;
    std::copy(pairs.begin(), pairs.end(), index + 2);
}

void GeosDisk::SetBlocks(uint16_t blocks) {
    Entry()[30] = blocks & 0xFF;
    Entry()[31] = blocks >> 8;
}

std::vector<uint8_t> GeosData(size_t size, unsigned seed) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(i * 7 + seed * 31 + i / 254);
    return bytes;
}

GeosDisk RecordFile() {
    GeosDisk geos(1);
    geos.disk.WriteChain({{17, 2}, {17, 3}}, GeosData(300, 1));
    geos.disk.WriteChain({{17, 4}}, GeosData(10, 2));
    geos.SetIndex({17, 2, 0x00, 0xFF, 17, 4, 0x00, 0x00});
    geos.SetBlocks(5);
    return geos;
}

}  // namespace varnello::test
