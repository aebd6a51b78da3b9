// Why a block of a disk could not be read: a G64's or G71's block that did not decode, a D64's
// or D71's block whose error byte records a read error of the drive, or a block a Zipcode pack
// does not give.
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
    // The error byte names the drive's error: 20, 21, 22, 23, 27, 29 or 74.
    Error20,  // header block not found (byte 0x02)
    Error21,  // no sync mark (0x03)
    Error22,  // data block not found (0x04)
    Error23,  // data block checksum wrong (0x05)
    Error27,  // header block checksum wrong (0x09)
    Error29,  // disk ID mismatch (0x0B)
    Error74,  // drive not ready (0x0F)
    // A Zipcode pack's block: no part gives it (a part missing or cut short), or its record
    // does not unpack to a whole block.
    NotInPack,
    PackRecordDamaged,
};

// The error of an error byte: None for 0x00, 0x01 and the codes that are no read error.
SectorError ErrorOfErrorByte(uint8_t code);

}  // namespace varnello::disk
