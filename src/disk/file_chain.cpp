#include "disk/file_chain.h"

#include <algorithm>

#include "disk/geometry.h"

namespace varnello::disk {

namespace {

// Blocks handed out lie inside the image, so one flag per block of the image records which
// blocks a chain has visited.
class VisitedBlocks {
  public:
    explicit VisitedBlocks(const DiskImage& image) : seen_(image.bytes.size() / kBlockSize) {}
    bool Contains(int offset) const { return seen_[static_cast<size_t>(offset / kBlockSize)]; }
    void Add(int offset) { seen_[static_cast<size_t>(offset / kBlockSize)] = true; }

  private:
    std::vector<bool> seen_;
};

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
    const Layout layout = image.layout();
    VisitedBlocks visited(image);
    int offset = SectorOffset(layout, firstTrack, firstSector);
    std::span<const uint8_t> block = image.Block(offset);
    if (block.empty())
        return {};  // the caller checks the first block; nothing to read
    visited.Add(offset);
    Append(file, 0, block.subspan(2));
    int total = kBlockDataSize;
    int track = block[0];
    int sector = block[1];
    ChainEnd end = ChainEnd::LastBlock;

    while (track != 0) {
        offset = SectorOffset(layout, track, sector);
        block = image.Block(offset);
        if (block.empty()) {
            end = ChainEnd::BadLink;
            break;
        }
        if (visited.Contains(offset)) {
            end = ChainEnd::RepeatedBlock;
            break;
        }
        if (const SectorError error = image.BlockError(offset); error != SectorError::None) {
            // Its bytes are not the file's: the read ends before it.
            file.length = total;
            return {total, ChainEnd::Unreadable, track, sector, error};
        }
        Append(file, static_cast<size_t>(total), block.subspan(2));
        total += kBlockDataSize;
        visited.Add(offset);
        track = block[0];
        sector = block[1];
    }
    file.length = total + sector - 255;
    return {file.length, end};
}

std::optional<int> ReadGeosRecords(const DiskImage& image, int track, int sector, FileData& file) {
    const Layout layout = image.layout();
    const std::span<const uint8_t> index = image.Block(SectorOffset(layout, track, sector));
    if (index.empty() || index[0] != 0x00 || index[1] != 0xFF)
        return std::nullopt;

    VisitedBlocks visited(image);
    size_t pos = 0;
    for (int j = 2; j < kBlockSize; j += 2) {
        int t = index[j];
        int s = index[j + 1];
        while (t != 0) {  // t 0: the end mark 0x00 0x00 or an empty record 0x00 0xFF
            const int offset = SectorOffset(layout, t, s);
            const std::span<const uint8_t> block = image.Block(offset);
            if (block.empty() || visited.Contains(offset) ||
                image.BlockError(offset) != SectorError::None)
                break;
            visited.Add(offset);
            const int count = block[0] == 0 ? block[1] + 1 : 256;
            if (count > 2) {
                Append(file, pos, block.subspan(2, static_cast<size_t>(count - 2)));
                pos += static_cast<size_t>(count - 2);
            }
            t = block[0];
            s = block[1];
        }
    }
    file.length = static_cast<int>(pos);
    return file.length;
}

}  // namespace varnello::disk
