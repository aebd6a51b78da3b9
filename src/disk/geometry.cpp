#include "disk/geometry.h"

namespace varnello::disk {

namespace {

// Offset of sector 0 of each track, indexed by track 0 to 70; track 0 shares track 1's.
// Zones: tracks 1-17 have 21 sectors, 18-24 have 19, 25-30 have 18, 31-35 have 17;
// tracks 36-70 repeat the zones on the second side.
constexpr int kTrackOffset[71] = {
    0x00000,                                                                 // track 0
    0x00000, 0x01500, 0x02A00, 0x03F00, 0x05400, 0x06900, 0x07E00, 0x09300,  //  1- 8
    0x0A800, 0x0BD00, 0x0D200, 0x0E700, 0x0FC00, 0x11100, 0x12600, 0x13B00,  //  9-16
    0x15000, 0x16500, 0x17800, 0x18B00, 0x19E00, 0x1B100, 0x1C400, 0x1D700,  // 17-24
    0x1EA00, 0x1FC00, 0x20E00, 0x22000, 0x23200, 0x24400, 0x25600, 0x26700,  // 25-32
    0x27800, 0x28900, 0x29A00,                                               // 33-35
    0x2AB00, 0x2C000, 0x2D500, 0x2EA00, 0x2FF00, 0x31400, 0x32900, 0x33E00,  // 36-43
    0x35300, 0x36800, 0x37D00, 0x39200, 0x3A700, 0x3BC00, 0x3D100, 0x3E600,  // 44-51
    0x3FB00, 0x41000, 0x42300, 0x43600, 0x44900, 0x45C00, 0x46F00, 0x48200,  // 52-59
    0x49500, 0x4A700, 0x4B900, 0x4CB00, 0x4DD00, 0x4EF00, 0x50100, 0x51200,  // 60-67
    0x52300, 0x53400, 0x54500,                                               // 68-70
};

}  // namespace

int SectorOffset(int track, int sector) {
    if (track > 70)
        return -1;
    if (sector > 20)
        return -1;
    if (track >= 18 && track <= 24 && sector > 18)
        return -1;
    if (track >= 25 && track <= 30 && sector > 17)
        return -1;
    if (track >= 31 && track <= 35 && sector > 16)
        return -1;
    if (track >= 53 && track <= 59 && sector > 18)
        return -1;
    if (track >= 60 && track <= 65 && sector > 17)
        return -1;
    if (track >= 66 && track <= 70 && sector > 16)
        return -1;
    if (track < 0 || sector < 0)
        return -1;  // callers pass stored bytes; guard the table all the same
    return kTrackOffset[track] + 256 * sector;
}

}  // namespace varnello::disk
