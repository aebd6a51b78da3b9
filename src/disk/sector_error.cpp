#include "disk/sector_error.h"

namespace varnello::disk {

namespace {

// The error bytes of the drive's read errors; the other codes it writes (24, 25, 26, 28) and
// 0x00 and 0x01 leave the block readable.
struct ErrorByte {
    uint8_t code;
    SectorError error;
};
constexpr ErrorByte kReadErrors[] = {
    {0x02, SectorError::Error20}, {0x03, SectorError::Error21}, {0x04, SectorError::Error22},
    {0x05, SectorError::Error23}, {0x09, SectorError::Error27}, {0x0B, SectorError::Error29},
    {0x0F, SectorError::Error74},
};

}  // namespace

SectorError ErrorOfErrorByte(uint8_t code) {
    for (const ErrorByte& known : kReadErrors) {
        if (known.code == code)
            return known.error;
    }
    return SectorError::None;
}

}  // namespace varnello::disk
