// Gathering a file's bytes along its chain of blocks.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "disk/chain_walk.h"
#include "disk/disk_image.h"
#include "disk/sector_error.h"

namespace varnello::disk {

// Room for 669 whole blocks of data and 58 bytes more: every file of a 1541 disk.
constexpr int kFileDataCapacity = 169984;

// The selected file's bytes, 254 from each block read. Starts with kFileDataCapacity bytes and
// grows when a chain holds more (a large file on a D71). Bytes past `length` are left over
// from earlier files and never shown.
struct FileData {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(kFileDataCapacity, 0);
    int length = 0;  // may be 0 or negative for a malformed last block

    // The `count` bytes from the file's first byte, or from its third when the first two are
    // a load address; empty when count is 0 or less. Never reaches past the buffer.
    std::span<const uint8_t> Data(int count, bool noLoadAddress) const;
};

struct ChainRead {
    int length = 0;
    ChainEnd end = ChainEnd::LastBlock;
    // Unreadable: the block and why.
    int track = 0;
    int sector = 0;
    SectorError error = SectorError::None;
};

// Follows the chain from the first block, which the caller has checked to be valid and
// inside the image. A link to a block that does not exist or lies beyond the end of the image,
// to a block already read, or to a block that cannot be read (not decoded, or marked bad by its
// error byte) stops the read; `end` says which. The length is 254 per block before the last
// plus the last block's link sector byte minus 1; at a block that cannot be read, 254 per block
// read. 0 when the first block does not lie in the image.
ChainRead ReadFileChain(const DiskImage& image, int firstTrack, int firstSector, FileData& file);

// A GEOS record file: an index block with link bytes 0x00 0xFF whose pairs name the record
// chains. Appends the records' used bytes to `file` one after the other and returns their
// total, or nothing when the block is not such an index block (the file is then read as an
// ordinary chain). A record chain that leaves the image, meets a block already gathered or one
// that cannot be read ends there, silently.
std::optional<int> ReadGeosRecords(const DiskImage& image, int track, int sector, FileData& file);

}  // namespace varnello::disk
