// Reading a disk's block maps, part by part as the format's registry row lays them out: how many
// blocks a part calls free, and which.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "disk/image_format.h"

namespace varnello::disk {

// Free blocks of the part's tracks as the drive counts them: the count bytes, the directory
// track left out; for a part without counts, every set bit. `map` is the part's block as far as
// the image holds it.
int CountFreeInPart(const BlockMapPart& part, std::span<const uint8_t> map, int directoryTrack);

// Whether sector `sector` of `track` is free by the part's bits; nothing when the map does not
// hold the bit.
std::optional<bool> SectorFreeInPart(const BlockMapPart& part, std::span<const uint8_t> map,
                                     int track, int sector);

// Whether `map` holds the part as a drive writes it: on each track a count equal to its set
// bits, no bit for a sector the track lacks, and not every byte 0.
bool HoldsPart(const BlockMapPart& part, std::span<const uint8_t> map, Layout layout);

// The parts of the disk's block maps in use: the format's, and the first of its extension maps
// the disk holds. `blockAt(track, sector)` gives a block's bytes, empty when not in the image.
template <class BlockAt>
std::vector<BlockMapPart> MapPartsInUse(const DiskFormat& format, BlockAt blockAt) {
    std::vector<BlockMapPart> parts(format.blockMaps.begin(), format.blockMaps.end());
    for (const BlockMapPart& extension : format.extensionMaps) {
        if (extension.lastTrack <= format.tracks &&
            HoldsPart(extension, blockAt(extension.block.track, extension.block.sector),
                      format.layout)) {
            parts.push_back(extension);
            break;
        }
    }
    return parts;
}

}  // namespace varnello::disk
