// The CP/M directory of a Commodore 128 CP/M disk (1571 or 1581) and its files' bytes, as values.
//
// A CP/M disk is cut into allocation blocks of 128-byte records; the directory fills the first
// blocks, 32 bytes an entry. An entry holds a user area, an 8.3 name (the top bits of the three
// type letters are the read-only, system and archive attributes), its extent number, how many
// records the extent holds and the blocks it lies in. A file larger than one extent has one
// entry per extent; a deleted entry starts with 0xE5.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace varnello::disk {

enum class CpmFormat : uint8_t {
    C1571,  // 1024-byte blocks, one byte per block number, sectors skewed by 5 on each track
    C1581,  // 2048-byte blocks, two bytes per block number, the sectors in the image's order
};

// The sizes of a format.
struct CpmGeometry {
    int blockBytes = 0;
    int directoryBlocks = 0;  // blocks 0 .. directoryBlocks-1 hold the directory
    int blocks = 0;           // blocks the disk holds, directory included
    int blockNumberBytes = 0;
    int entries() const { return directoryBlocks * blockBytes / 32; }
};

CpmGeometry CpmGeometryOf(CpmFormat format);

// Where the 256-byte sector `index` of the CP/M area lies in the image (counting from the
// area's first sector, that of block 0), or nothing past the area's end.
std::optional<int> CpmSectorOffset(CpmFormat format, int index);

struct CpmFile {
    uint8_t user = 0;                    // user area, 0-15
    std::array<uint8_t, 8> name{};       // ASCII, padded with spaces, top bits cleared
    std::array<uint8_t, 3> extension{};  // the same
    bool readOnly = false;
    bool system = false;
    bool archived = false;
    int records = 0;          // 128-byte records, over every extent
    std::vector<int> blocks;  // allocation blocks in file order
    int badBlocks = 0;        // block numbers past the disk or inside the directory
    int entryOffset = 0;      // image offset of the first extent's entry
    std::optional<CpmFormat> format;

    uint64_t Bytes() const { return static_cast<uint64_t>(records) * 128; }
};

struct CpmDirectory {
    std::vector<CpmFile> files;  // in the order of their first entries
};

// The name as CP/M shows it: NAME.EXT, the padding left out, the dot only before a type.
std::string CpmFileName(const CpmFile& file);

// Reads a 256-byte block of the image at an offset; empty when it cannot be read.
using SectorReader = std::function<std::span<const uint8_t>(int offset)>;

// Reads the directory. Entries of user areas above 15 (labels, time stamps, passwords) and
// deleted ones are skipped; extents of the same user area and name are merged into one file,
// taken in extent order.
CpmDirectory ReadCpmDirectory(CpmFormat format, const SectorReader& read);

// The file's bytes: its records taken from its blocks, records * 128 bytes; a text file's ^Z
// and whatever follows it in its last record stay. The bytes end early at a block number that
// is not on the disk or a sector that cannot be read.
std::vector<uint8_t> ReadCpmFile(const CpmFile& file, const SectorReader& read);

// The image offsets of the 256-byte sectors that hold the file's records, in file order; they end
// where ReadCpmFile's bytes end for a block that is not on the disk.
std::vector<int> CpmFileSectors(const CpmFile& file);

// The same over an image's bytes.
std::vector<uint8_t> ReadCpmFile(const CpmFile& file, std::span<const uint8_t> image);

}  // namespace varnello::disk
