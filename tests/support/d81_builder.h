// Builds 1581 disks (D81) in memory for test fixtures: the disk's header, block maps and
// directory on track 40, and partitions holding sub-directories laid out the same way on their
// own first track.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "disk/disk_image.h"
#include "support/image_builder.h"

namespace varnello::test {

class D81Builder {
  public:
    // A freshly formatted disk: every block free but the header, maps and first directory
    // block on track 40.
    explicit D81Builder(std::string_view diskName = "TEST DISK", std::string_view id = "01");

    uint8_t* BlockAt(int track, int sector);

    // Formats tracks `first` to `last` as a sub-directory: header on first/0 named `name`,
    // maps on first/1 and first/2 with only these tracks free (first/0-3 used), an empty
    // directory block on first/3. The tracks are marked used in the maps of the directory
    // whose system track is `parent` (40 for the disk's own). Adds no entry.
    void FormatSubdirectory(int parent, int first, int last, std::string_view name,
                            std::string_view id = "02");

    // Writes entry `slot` (0 to 7) of the directory block `block`.
    void SetEntry(Block block, int slot, const Entry& entry);

    // Writes a file of at most 254 bytes on one block and marks it used in the maps of the
    // directory whose system track is `directory`.
    void WriteOneBlockFile(int directory, Block block, std::span<const uint8_t> data);

    disk::DiskImage Image() const { return LoadedImage(bytes_, disk::ImageFormat::D81); }
    std::string Save(std::string_view name) const { return WriteFile(name, bytes_); }

  private:
    // Header, maps and an empty directory on `track`; tracks first to last free but `track`,
    // whose blocks 0-3 are used.
    void FormatDirectoryTrack(int track, int first, int last, std::string_view name,
                              std::string_view id);
    void Allocate(int directory, Block block);

    std::vector<uint8_t> bytes_;
};

}  // namespace varnello::test
