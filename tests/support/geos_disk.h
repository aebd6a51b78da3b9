// GEOS files on a D64 for test fixtures: an application in directory entry 0 of 18/1 with its
// info block on 17/1, and a record file's index block on 17/0.
#pragma once

#include <cstdint>
#include <vector>

#include "support/image_builder.h"

namespace varnello::test {

struct GeosDisk {
    // Entry 0: a GEOS application of `structure` (0 sequential, 1 records) whose first block
    // is `first`.
    explicit GeosDisk(uint8_t structure, Block first = {17, 0});

    uint8_t* Entry() { return disk.BlockAt(18, 1); }  // its first 2 bytes are the block's link
    // The index block on 17/0: the link 0x00 0xFF, then `pairs`.
    void SetIndex(const std::vector<uint8_t>& pairs);
    void SetBlocks(uint16_t blocks);

    ImageBuilder disk = ImageBuilder::D64();
};

// Data bytes that differ from block to block.
std::vector<uint8_t> GeosData(size_t size, unsigned seed);

// A record file "GEOS FILE": records 0 (2 blocks, 300 bytes of GeosData(300, 1) on 17/2 and
// 17/3), 1 (empty) and 2 (1 block, 10 bytes of GeosData(10, 2) on 17/4), then the end mark.
GeosDisk RecordFile();

}  // namespace varnello::test
