#include "disk/cpm_directory.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "disk/geometry.h"

namespace varnello::disk {

namespace {

constexpr int kRecordBytes = 128;
constexpr int kEntryBytes = 32;
constexpr int kRecordsPerExtent = 128;
constexpr uint8_t kDeleted = 0xE5;
constexpr int kHighestUser = 15;

// 1571: the first two sectors of the CP/M order on track 1 are the boot sectors; the CBM
// header block (18/0) and the first two sectors of the second side's first track are left out.
constexpr int k1571BootSectors = 2;
constexpr int k1571Skew = 5;
struct TrackSector1571 {
    int track;
    int sector;
};
constexpr TrackSector1571 k1571LeftOut[] = {{18, 0}, {36, 0}, {36, 5}};
constexpr int k1571Sectors = 1366 - 3 - k1571BootSectors;

// 1581: the CP/M area is the image in its own order, without the CBM header, block maps and
// directory on the first 20 sectors of track 40.
constexpr int k1581TrackSectors = 40;
constexpr int k1581HeaderTrackAt = 39 * k1581TrackSectors;  // the first sector of track 40
constexpr int k1581HeaderSectors = 20;
constexpr int k1581Sectors = 3200 - k1581HeaderSectors;

bool LeftOut1571(int track, int sector) {
    return std::any_of(
        std::begin(k1571LeftOut), std::end(k1571LeftOut),
        [&](const TrackSector1571& ts) { return ts.track == track && ts.sector == sector; });
}

// The image offsets of the 1571's CP/M sectors in CP/M order, worked out once.
const std::vector<int>& SectorOffsets1571() {
    static const std::vector<int> offsets = [] {
        std::vector<int> all;
        for (int track = 1; track <= kLastTrack; ++track) {
            const int sectors = SectorsOnTrack(Layout::C1571, track);
            for (int i = 0; i < sectors; ++i) {
                const int sector = (k1571Skew * i) % sectors;
                if (!LeftOut1571(track, sector))
                    all.push_back(SectorOffset(Layout::C1571, track, sector));
            }
        }
        return std::vector<int>(all.begin() + k1571BootSectors, all.end());
    }();
    return offsets;
}

// The name and user area that the extents of one file share.
using FileKey = std::tuple<uint8_t, std::array<uint8_t, 8>, std::array<uint8_t, 3>>;

int BlockNumber(std::span<const uint8_t> entry, int slot, int numberBytes) {
    const size_t at = 16 + static_cast<size_t>(slot) * static_cast<size_t>(numberBytes);
    return numberBytes == 1 ? entry[at] : entry[at] + 256 * entry[at + 1];
}

}  // namespace

CpmGeometry CpmGeometryOf(CpmFormat format) {
    switch (format) {
        case CpmFormat::C1571:
            return {1024, 2, k1571Sectors / 4, 1};
        case CpmFormat::C1581:
            break;
    }
    return {2048, 2, k1581Sectors / 8, 2};
}

std::optional<int> CpmSectorOffset(CpmFormat format, int index) {
    const int sectors = format == CpmFormat::C1571 ? k1571Sectors : k1581Sectors;
    if (index < 0 || index >= sectors)
        return std::nullopt;
    if (format == CpmFormat::C1571)
        return SectorOffsets1571()[static_cast<size_t>(index)];
    const int sector = index < k1581HeaderTrackAt ? index : index + k1581HeaderSectors;
    return sector * kBlockSize;
}

std::string CpmFileName(const CpmFile& file) {
    const auto trimmed = [](std::span<const uint8_t> part) {
        std::string text;
        for (const uint8_t byte : part)
            text += byte < 0x20 || byte == 0x7F ? '?' : static_cast<char>(byte);
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
    };
    std::string name = trimmed(file.name);
    if (const std::string type = trimmed(file.extension); !type.empty())
        name += "." + type;
    return name;
}

CpmDirectory ReadCpmDirectory(CpmFormat format, const SectorReader& read) {
    const CpmGeometry geometry = CpmGeometryOf(format);
    const int sectorsPerBlock = geometry.blockBytes / kBlockSize;
    const int slots = 16 / geometry.blockNumberBytes;

    // Each file's extents by extent number, the files in the order of their first entries.
    struct Extent {
        int number;
        int records;
        std::vector<int> blocks;
        int badBlocks;
    };
    std::vector<std::pair<CpmFile, std::vector<Extent>>> files;
    std::map<FileKey, size_t> fileAt;

    const int directorySectors = geometry.directoryBlocks * sectorsPerBlock;
    for (int index = 0; index < directorySectors; ++index) {
        const std::optional<int> offset = CpmSectorOffset(format, index);
        const std::span<const uint8_t> sector = offset ? read(*offset) : std::span<const uint8_t>{};
        if (sector.size() < kBlockSize)
            break;
        for (int slot = 0; slot < kBlockSize / kEntryBytes; ++slot) {
            const std::span<const uint8_t> entry =
                sector.subspan(static_cast<size_t>(slot) * kEntryBytes, kEntryBytes);
            if (entry[0] == kDeleted || entry[0] > kHighestUser)
                continue;
            CpmFile file;
            file.user = entry[0];
            for (size_t i = 0; i < 8; ++i)
                file.name[i] = entry[1 + i] & 0x7F;
            for (size_t i = 0; i < 3; ++i)
                file.extension[i] = entry[9 + i] & 0x7F;
            file.readOnly = (entry[9] & 0x80) != 0;
            file.system = (entry[10] & 0x80) != 0;
            file.archived = (entry[11] & 0x80) != 0;
            file.entryOffset = *offset + slot * kEntryBytes;
            file.format = format;

            Extent extent;
            extent.number = (entry[12] & 0x1F) + 32 * (entry[14] & 0x3F);
            extent.records = std::min<int>(entry[15], kRecordsPerExtent);
            extent.badBlocks = 0;
            for (int i = 0; i < slots; ++i) {
                const int block = BlockNumber(entry, i, geometry.blockNumberBytes);
                if (block == 0)
                    continue;
                if (block < geometry.directoryBlocks || block >= geometry.blocks)
                    ++extent.badBlocks;
                extent.blocks.push_back(block);
            }

            const FileKey key{file.user, file.name, file.extension};
            const auto [at, added] = fileAt.emplace(key, files.size());
            if (added)
                files.emplace_back(file, std::vector<Extent>{});
            else if (extent.number < files[at->second].second.front().number) {
                // The attributes and the entry listed are those of the first extent.
                file.records = 0;
                files[at->second].first = file;
            }
            auto& extents = files[at->second].second;
            extents.insert(
                std::upper_bound(extents.begin(), extents.end(), extent.number,
                                 [](int number, const Extent& e) { return number < e.number; }),
                std::move(extent));
        }
    }

    CpmDirectory dir;
    for (auto& [file, extents] : files) {
        const int recordsPerBlock = geometry.blockBytes / kRecordBytes;
        for (const Extent& extent : extents) {
            // An extent's records lie in its own blocks; a short extent ends the file's bytes
            // only where it is the last.
            const int held = static_cast<int>(extent.blocks.size()) * recordsPerBlock;
            file.records += std::min(extent.records, held);
            const int used =
                (std::min(extent.records, held) + recordsPerBlock - 1) / recordsPerBlock;
            file.blocks.insert(file.blocks.end(), extent.blocks.begin(),
                               extent.blocks.begin() + used);
            file.badBlocks += extent.badBlocks;
        }
        dir.files.push_back(std::move(file));
    }
    return dir;
}

std::vector<int> CpmFileSectors(const CpmFile& file) {
    std::vector<int> sectors;
    if (!file.format)
        return sectors;
    const CpmGeometry geometry = CpmGeometryOf(*file.format);
    const int sectorsPerBlock = geometry.blockBytes / kBlockSize;
    const uint64_t wanted = (file.Bytes() + kBlockSize - 1) / kBlockSize;
    for (const int block : file.blocks) {
        if (block < geometry.directoryBlocks || block >= geometry.blocks)
            break;
        for (int i = 0; i < sectorsPerBlock && sectors.size() < wanted; ++i) {
            const std::optional<int> offset =
                CpmSectorOffset(*file.format, block * sectorsPerBlock + i);
            if (!offset)
                return sectors;
            sectors.push_back(*offset);
        }
    }
    return sectors;
}

std::vector<uint8_t> ReadCpmFile(const CpmFile& file, const SectorReader& read) {
    std::vector<uint8_t> bytes;
    const uint64_t wanted = file.Bytes();
    bytes.reserve(static_cast<size_t>(wanted));
    for (const int offset : CpmFileSectors(file)) {
        const std::span<const uint8_t> sector = read(offset);
        if (sector.size() < kBlockSize)
            break;
        const size_t take =
            static_cast<size_t>(std::min<uint64_t>(kBlockSize, wanted - bytes.size()));
        bytes.insert(bytes.end(), sector.begin(), sector.begin() + static_cast<long>(take));
    }
    return bytes;
}

std::vector<uint8_t> ReadCpmFile(const CpmFile& file, std::span<const uint8_t> image) {
    return ReadCpmFile(file, [image](int offset) -> std::span<const uint8_t> {
        const auto at = static_cast<size_t>(offset);
        if (offset < 0 || at + kBlockSize > image.size())
            return {};
        return image.subspan(at, kBlockSize);
    });
}

}  // namespace varnello::disk
