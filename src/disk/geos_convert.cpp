#include "disk/geos_convert.h"

#include <algorithm>
#include <span>

#include "disk/chain_walk.h"
#include "disk/geometry.h"

namespace varnello::disk {

namespace {

// The directory entry without its two link bytes; the name lies 3 bytes into it.
constexpr int kEntrySize = 30;
constexpr int kNameInEntry = 3;
// Places in those 30 bytes.
constexpr int kFirstBlockAt = 1;
constexpr int kInfoBlockAt = 19;
constexpr int kStructureAt = 21;
constexpr int kBlockCountAt = 28;

constexpr uint8_t kSequential = 0;
constexpr uint8_t kRecords = 1;

constexpr char kSignature[] = "PRG formatted GEOS file V1.0";

// A block's link track 0 marks the last block; its link sector is then the index of its last
// used byte.
constexpr int kFullLastBlock = 0xFF;

struct Chain {
    std::vector<uint8_t> data;
    int blocks = 0;
    int lastSector = kFullLastBlock;  // of the last block read
};

// Reads the blocks of one file, each at most once, and keeps how the first chain that broke
// ended.
class FileReader {
  public:
    explicit FileReader(const DiskImage& image) : image_(image), layout_(image.layout()) {}

    // Marks the info or index block as read; the caller has checked that it can be read.
    void Take(int track, int sector) {
        const int offset = SectorOffset(layout_, track, sector);
        if (visited_.Contains(offset)) {
            Break({0, ChainEnd::RepeatedBlock});
            return;
        }
        visited_.Add(offset);
    }

    // The chain from `track`, `sector`: every block's 254 bytes, the last block's up to its
    // last used byte. A chain that breaks keeps the blocks read before the break, whole.
    Chain ReadChain(int track, int sector) {
        Chain chain;
        if (track == 0)
            return chain;  // no chain: track 0 would address track 1 of a 1541 or 1571 disk
        const ChainStop stop =
            WalkChain(image_, layout_, track, sector, visited_, {}, [&](const ChainBlock& block) {
                ++chain.blocks;
                const bool last = block.bytes[0] == 0;
                const int used = last ? std::max(block.bytes[1] - 1, 0) : kBlockDataSize;
                chain.lastSector = last ? block.bytes[1] : kFullLastBlock;
                chain.data.insert(chain.data.end(), block.bytes.begin() + 2,
                                  block.bytes.begin() + 2 + used);
            });
        if (stop.end != ChainEnd::LastBlock)
            Break({0, stop.end, stop.track, stop.sector, stop.error});
        return chain;
    }

    const ChainRead& read() const { return read_; }

  private:
    void Break(const ChainRead& read) {
        if (read_.end == ChainEnd::LastBlock)
            read_ = read;
    }

    const DiskImage& image_;
    Layout layout_;
    VisitedBlocks visited_;
    ChainRead read_;
};

// A block that can be read: it exists, lies inside the image and was decoded.
std::span<const uint8_t> SoundBlock(const DiskImage& image, int track, int sector) {
    if (track == 0)
        return {};  // track 0 would address track 1 of a 1541 or 1571 disk
    const int offset = SectorOffset(image.layout(), track, sector);
    if (image.BlockError(offset) != SectorError::None)
        return {};
    return image.Block(offset);
}

// The records of an index block: rewrites each record's link in `index` (its data bytes) and
// appends the records to `out`. Returns the blocks read.
int AppendRecords(FileReader& reader, std::span<uint8_t> index, std::vector<uint8_t>& out) {
    std::vector<Chain> records;
    for (size_t pair = 0; pair + 1 < index.size(); pair += 2) {
        if (index[pair] == 0)
            continue;  // 0x00 0x00 ends the index, 0x00 0xFF is an empty record: both kept
        Chain record = reader.ReadChain(index[pair], index[pair + 1]);
        if (record.blocks == 0) {
            index[pair] = 0x00;  // nothing could be read: an empty record
            index[pair + 1] = 0xFF;
            continue;
        }
        index[pair] = static_cast<uint8_t>(record.blocks & 0xFF);
        index[pair + 1] = static_cast<uint8_t>(record.lastSector);
        records.push_back(std::move(record));
    }
    out.insert(out.end(), index.begin(), index.end());
    int blocks = 0;
    for (size_t i = 0; i < records.size(); ++i) {
        out.insert(out.end(), records[i].data.begin(), records[i].data.end());
        if (i + 1 < records.size())
            out.resize(out.size() + static_cast<size_t>(records[i].blocks) * kBlockDataSize -
                       records[i].data.size());
        blocks += records[i].blocks;
    }
    return blocks;
}

}  // namespace

std::optional<ConvertedFile> ConvertGeosFile(const DiskImage& image, const DirectoryEntry& entry) {
    const int kind = entry.type & 7;
    if (entry.stored || entry.geosType == 0 || kind < 1 || kind > 3 ||
        entry.offset < kNameInEntry ||
        static_cast<size_t>(entry.offset - kNameInEntry) + kEntrySize > image.bytes.size())
        return std::nullopt;
    std::vector<uint8_t> out(image.bytes.begin() + (entry.offset - kNameInEntry),
                             image.bytes.begin() + (entry.offset - kNameInEntry + kEntrySize));
    const uint8_t structure = out[kStructureAt];
    const int infoTrack = out[kInfoBlockAt];
    const int infoSector = out[kInfoBlockAt + 1];
    const std::span<const uint8_t> info = SoundBlock(image, infoTrack, infoSector);
    const std::span<const uint8_t> index =
        structure == kRecords ? SoundBlock(image, entry.firstTrack, entry.firstSector)
                              : std::span<const uint8_t>();
    if (info.empty() || (structure != kSequential && structure != kRecords) ||
        (structure == kRecords && (index.empty() || index[0] != 0x00 || index[1] != 0xFF)))
        return std::nullopt;

    // The host has no blocks to link: the entry's links are zeroed.
    std::fill_n(out.begin() + kFirstBlockAt, 2, 0);
    std::fill_n(out.begin() + kInfoBlockAt, 2, 0);
    out.insert(out.end(), std::begin(kSignature), std::end(kSignature) - 1);
    out.resize(kBlockDataSize, 0);

    FileReader reader(image);
    reader.Take(infoTrack, infoSector);
    out.insert(out.end(), info.begin() + 2, info.end());
    int blocks = 1;
    if (structure == kSequential) {
        const Chain data = reader.ReadChain(entry.firstTrack, entry.firstSector);
        out.insert(out.end(), data.data.begin(), data.data.end());
        blocks += data.blocks;
    } else {
        std::vector<uint8_t> pairs(index.begin() + 2, index.end());
        reader.Take(entry.firstTrack, entry.firstSector);
        blocks += 1 + AppendRecords(reader, pairs, out);
    }
    out[kBlockCountAt] = static_cast<uint8_t>(blocks & 0xFF);
    out[kBlockCountAt + 1] = static_cast<uint8_t>((blocks >> 8) & 0xFF);

    ConvertedFile file{std::move(out), reader.read()};
    file.read.length = static_cast<int>(file.bytes.size());
    return file;
}

}  // namespace varnello::disk
