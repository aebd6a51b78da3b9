// Builds D64 and D71 images in memory for test fixtures: a formatted empty disk, then
// directory entries and file chains with whatever links a test needs.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "disk/disk_image.h"

namespace varnello::test {

struct Block {
    int track;
    int sector;
};

struct Entry {
    uint8_t type = 0x82;         // closed PRG
    Block first = {17, 0};       // first block of the file
    std::string_view name = "";  // PETSCII bytes, padded with 0xA0 to 16
    uint8_t geosType = 0;
    uint16_t blocks = 1;
};

// A G64 file's bytes with the recording of full track `track` overwritten by one byte value,
// so that no sync is left on it: every sector of the track becomes unreadable.
std::string WithTrackWiped(std::string g64, int track);

// An image as loaded from a file holding `bytes`.
inline disk::DiskImage LoadedImage(std::vector<uint8_t> bytes,
                                   disk::ImageFormat format = disk::ImageFormat::D64) {
    disk::DiskImage image;
    image.format = format;
    image.size = bytes.size();
    image.bytes = std::move(bytes);
    image.loaded = true;
    return image;
}

class ImageBuilder {
  public:
    // A freshly formatted disk: header, availability map and an empty directory block.
    static ImageBuilder D64(std::string_view diskName = "TEST DISK", std::string_view id = "01");
    static ImageBuilder D71(std::string_view diskName = "TEST DISK", std::string_view id = "01");

    std::vector<uint8_t>& bytes() { return bytes_; }
    // The image as loaded, without going through a file.
    disk::DiskImage Image() const { return LoadedImage(bytes_); }
    uint8_t* BlockAt(int track, int sector);

    // Sets bytes 0 and 1 of a block.
    void SetLink(Block block, int nextTrack, int nextSector);

    // Writes directory entry `slot` (0 to 7) of the directory block on track 18, `sector`.
    void SetEntry(int sector, int slot, const Entry& entry);

    // Writes `data` along `blocks`, 254 bytes each; the last block gets the link 0 and the
    // index of its last used byte. Returns the entry's block count.
    uint16_t WriteChain(const std::vector<Block>& blocks, std::span<const uint8_t> data);

    // Writes the image to a fresh file named `name` in a temporary folder and returns its path.
    std::string Save(std::string_view name) const;

  private:
    explicit ImageBuilder(size_t size) : bytes_(size, 0) {}
    void Format(std::string_view diskName, std::string_view id, bool doubleSided);

    std::vector<uint8_t> bytes_;
};

// Bytes of a text as PETSCII, as a test would write a file name.
std::vector<uint8_t> Bytes(std::string_view text);

// A fresh temporary folder for one test, removed at exit of the test program.
std::string TempFolder();

// Writes `bytes` to a file named `name` in a fresh temporary folder; returns its path.
std::string WriteFile(std::string_view name, const std::vector<uint8_t>& bytes);

}  // namespace varnello::test
