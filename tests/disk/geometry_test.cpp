#include "disk/geometry.h"

#include <gtest/gtest.h>

namespace varnello::disk {
namespace {

TEST(SectorOffsetTest, ZonesAndLimits) {
    const struct {
        int track, sector, offset;
    } cases[] = {
        {18, 0, 91392},
        {18, 1, 91648},
        {18, 18, 96000},
        {18, 19, -1},
        {17, 20, 91136},
        {35, 16, 174592},
        {35, 17, -1},
        {36, 0, 174848},
        {36, 20, 179968},
        {53, 0, 266240},
        {70, 16, 349440},
        {70, 17, -1},
        {71, 0, -1},
        {0, 0, 0},
        {0, 20, 5120},
        {1, 20, 5120},
        {0, 21, -1},
        {2, 0, 5376},
        {19, 0, 96256},
        {25, 0, 125440},
        {25, 18, -1},
        {31, 0, 153088},
        {60, 17, 300288 + 17 * 256},
        {60, 18, -1},
        {53, 19, -1},
        {52, 20, 0x3FB00 + 20 * 256},
        {66, 17, -1},
        {1, 255, -1},
        {255, 0, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SectorOffset(c.track, c.sector), c.offset)
            << "track " << c.track << " sector " << c.sector;
    }
}

TEST(SectorOffsetTest, SectorsOnTrack) {
    const struct {
        int track, sectors;
    } cases[] = {{0, 0},   {1, 21},  {17, 21}, {18, 19}, {24, 19}, {25, 18}, {31, 17},
                 {35, 17}, {36, 21}, {53, 19}, {70, 17}, {71, 0},  {-1, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(SectorsOnTrack(c.track), c.sectors) << "track " << c.track;
}

}  // namespace
}  // namespace varnello::disk
