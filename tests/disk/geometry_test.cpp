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

TEST(SectorOffsetTest, OtherDrives) {
    const struct {
        Layout layout;
        int track, sector, offset;
    } cases[] = {
        // 1581: 40 sectors on every track, no track 0.
        {Layout::C1581, 1, 0, 0},
        {Layout::C1581, 40, 0, 399360},
        {Layout::C1581, 80, 39, kD81Size - 256},
        {Layout::C1581, 80, 40, -1},
        {Layout::C1581, 81, 0, -1},
        {Layout::C1581, 0, 0, -1},
        // 8050: zones of 29, 27, 25 and 23 sectors; header on 39/0, maps on 38.
        {Layout::C8050, 38, 0, 37 * 29 * 256},
        {Layout::C8050, 39, 28, 38 * 29 * 256 + 28 * 256},
        {Layout::C8050, 39, 29, -1},
        {Layout::C8050, 40, 0, 39 * 29 * 256},
        {Layout::C8050, 77, 22, kD80Size - 256},
        {Layout::C8050, 78, 0, -1},
        // 8250: the second side repeats the zones.
        {Layout::C8250, 78, 0, kD80Size},
        {Layout::C8250, 78, 28, kD80Size + 28 * 256},
        {Layout::C8250, 154, 22, kD82Size - 256},
        {Layout::C8250, 155, 0, -1},
        // G64's extra tracks: 17 sectors after the 35 of a D64.
        {Layout::C1541Extended, 35, 16, kD64Size - 256},
        {Layout::C1541Extended, 36, 0, kD64Size},
        {Layout::C1541Extended, 42, 16, kD64Size + 7 * 17 * 256 - 256},
        {Layout::C1541Extended, 43, 0, -1},
        // CMD native: 256 sectors on each of up to 255 tracks, no track 0.
        {Layout::CmdNative, 1, 1, 256},
        {Layout::CmdNative, 2, 0, 65536},
        {Layout::CmdNative, 255, 255, 255 * 65536 - 256},
        {Layout::CmdNative, 256, 0, -1},
        {Layout::CmdNative, 0, 0, -1},
        {Layout::CmdNative, 1, 256, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SectorOffset(c.layout, c.track, c.sector), c.offset)
            << "layout " << static_cast<int>(c.layout) << " track " << c.track << " sector "
            << c.sector;
    }
}

}  // namespace
}  // namespace varnello::disk
