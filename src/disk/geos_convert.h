// GEOS files as Convert files (.cvt): the one host file that keeps a GEOS file whole, its
// directory entry, info block and data, or for a record file (VLIR) its record index and every
// record.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "disk/directory.h"
#include "disk/disk_image.h"
#include "disk/file_chain.h"

namespace varnello::disk {

struct ConvertedFile {
    std::vector<uint8_t> bytes;
    // LastBlock when every chain ended at its last block; else how the first chain that broke
    // ended. A broken chain keeps the blocks read before the break; `length` is the whole
    // file's.
    ChainRead read;
};

// The Convert file of a GEOS file on a disk: a SEQ, PRG or USR entry with a GEOS file type,
// an info block inside the image that could be read, and sequential structure, or record
// structure with an index block (link bytes 0x00 0xFF) as its first block. Nothing for any
// other entry, and for the files of containers.
//
// The layout, in blocks of 254 bytes:
// - the directory entry's 30 bytes with its block links zeroed and its block count that of the
//   blocks read, then "PRG formatted GEOS file V1.0", padded with zeros;
// - the info block's data;
// - sequential: the file's data, as long as its chain says;
// - records: the index block's data, each record's link replaced by its number of blocks (low
//   byte) and the link sector byte of its last block, then the records one after the other,
//   each filled with zeros to whole blocks but the last one.
std::optional<ConvertedFile> ConvertGeosFile(const DiskImage& image, const DirectoryEntry& entry);

}  // namespace varnello::disk
