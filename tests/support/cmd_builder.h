// Builds CMD disks in memory for test fixtures: native partitions (DNP) with files and
// sub-directories, and FD disks (D1M, D2M, D4M) whose partition table places partitions of any
// kind, each written from the bytes of a disk image.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "disk/disk_image.h"
#include "support/image_builder.h"

namespace varnello::test {

class NativeBuilder {
  public:
    // A freshly formatted partition of `tracks` tracks of 256 blocks: header on 1/1, block map
    // on 1/2 to 1/33, an empty directory block on 1/34; those blocks and 1/0 used, every other
    // block free.
    explicit NativeBuilder(int tracks, std::string_view diskName = "NATIVE DISK",
                           std::string_view id = "01");

    uint8_t* BlockAt(int track, int sector);
    int tracks() const { return tracks_; }

    // Writes entry `slot` (0 to 7) of the directory block `block`.
    void SetEntry(Block block, int slot, const Entry& entry);

    // Writes `data` along `blocks`, 254 bytes each, and marks them used. Returns the entry's
    // block count.
    uint16_t WriteChain(const std::vector<Block>& blocks, std::span<const uint8_t> data);

    // A sub-directory: its header on `header`, linking to an empty directory block on
    // `directory`, both marked used; the header names the directory whose header is `parent`.
    // Adds no entry.
    void MakeSubdirectory(Block header, Block directory, Block parent, std::string_view name,
                          std::string_view id = "02");

    // Marks a block used or free in the block map.
    void SetFree(Block block, bool free);

    const std::vector<uint8_t>& bytes() const { return bytes_; }
    disk::DiskImage Image() const { return LoadedImage(bytes_, disk::ImageFormat::Dnp); }

  private:
    void WriteHeader(Block at, Block directory, Block parent, std::string_view name,
                     std::string_view id);

    int tracks_;
    std::vector<uint8_t> bytes_;
};

// CMD FD partition kinds, as the table's type byte holds them.
enum class FdType : uint8_t { Native = 1, C1541 = 2, C1571 = 3, C1581 = 4, C1581Cpm = 5 };

class FdBuilder {
  public:
    // An FD disk of `format` (D1M, D2M or D4M): the system partition's signature and the
    // partition table on track 81, with the system partition's own entry and no other.
    explicit FdBuilder(disk::ImageFormat format);

    // Writes table entry `slot` (1 to 31): the partition's kind, name, and start and size in
    // 512-byte units. Copies `contents` to the partition's start, as far as the image holds.
    void AddPartition(int slot, FdType type, std::string_view name, uint32_t startUnits,
                      uint32_t sizeUnits, std::span<const uint8_t> contents = {});

    // The image offset of byte 0 of table entry `slot`.
    size_t EntryOffset(int slot) const;
    std::vector<uint8_t>& bytes() { return bytes_; }
    disk::DiskImage Image() const { return LoadedImage(bytes_, format_); }

  private:
    disk::ImageFormat format_;
    int sectorsPerTrack_;
    std::vector<uint8_t> bytes_;
};

}  // namespace varnello::test
