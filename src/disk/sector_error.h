// Why a block of a disk recorded as GCR bit streams could not be read.
#pragma once

#include <cstdint>

namespace varnello::disk {

enum class SectorError : uint8_t {
    None,
    HeaderNotFound,  // no header block with this track and sector, or no track data
    HeaderChecksum,  // only a header block whose checksum is wrong
    DataNotFound,    // a header, but no data block after it
    DataChecksum,    // the data block's checksum is wrong
    BadCode,         // the data block holds a GCR code that stands for no value
};

}  // namespace varnello::disk
