#include "disk/file_chain.h"

#include <algorithm>

#include "disk/geometry.h"

namespace varnello::disk {

namespace {

void Append(FileData& file, size_t at, std::span<const uint8_t> bytes) {
    if (file.bytes.size() < at + bytes.size()) {
        file.bytes.resize(at + bytes.size());
    }
    std::copy(bytes.begin(), bytes.end(), file.bytes.begin() + static_cast<ptrdiff_t>(at));
}

}  // namespace

std::span<const uint8_t> FileData::Data(int count, bool noLoadAddress) const {
    const size_t first = noLoadAddress ? 0 : 2;
    if (count <= 0 || first >= bytes.size())
        return {};
    return std::span<const uint8_t>(bytes).subspan(
        first, std::min(static_cast<size_t>(count), bytes.size() - first));
}

ChainRead ReadFileChain(const DiskImage& image, int firstTrack, int firstSector, FileData& file) {
    VisitedBlocks visited;
    int total = 0;
    const ChainStop stop = WalkChain(
        image, image.layout(), firstTrack, firstSector, visited, {}, [&](const ChainBlock& block) {
            Append(file, static_cast<size_t>(total), block.bytes.subspan(2));
            total += kBlockDataSize;
        });
    if (stop.blocks == 0 && stop.end == ChainEnd::BadLink)
        return {};  // the caller checks the first block; nothing to read
    if (stop.end == ChainEnd::Unreadable) {
        // Its bytes are not the file's: the read ends before it.
        file.length = total;
        return {total, ChainEnd::Unreadable, stop.track, stop.sector, stop.error};
    }
    // The sector byte of the last link read: the index of the last used byte.
    file.length = total + stop.sector - 255;
    return {file.length, stop.end};
}

std::optional<int> ReadGeosRecords(const DiskImage& image, int track, int sector, FileData& file) {
    const Layout layout = image.layout();
    const std::span<const uint8_t> index = image.Block(SectorOffset(layout, track, sector));
    if (index.empty() || index[0] != 0x00 || index[1] != 0xFF)
        return std::nullopt;

    VisitedBlocks visited;
    size_t pos = 0;
    for (int j = 2; j < kBlockSize; j += 2) {
        // Track 0: the end mark 0x00 0x00 or an empty record 0x00 0xFF.
        if (index[j] == 0)
            continue;
        WalkChain(image, layout, index[j], index[j + 1], visited, {}, [&](const ChainBlock& block) {
            const int count = block.bytes[0] == 0 ? block.bytes[1] + 1 : 256;
            if (count > 2) {
                Append(file, pos, block.bytes.subspan(2, static_cast<size_t>(count - 2)));
                pos += static_cast<size_t>(count - 2);
            }
        });
    }
    file.length = static_cast<int>(pos);
    return file.length;
}

}  // namespace varnello::disk
