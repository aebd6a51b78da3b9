#include "disk/zipcode.h"

#include <algorithm>

#include "disk/geometry.h"
#include "platform/path.h"

namespace varnello::disk {

namespace {

// The tracks each part holds: the first track of parts 1 to 4, and one past the last.
constexpr int kFirstTrackOfPart[kZipcodeParts + 1] = {1, 9, 17, 26, 36};

// The two top bits of a record's track byte say how its block is stored.
constexpr uint8_t kStoreMask = 0xC0;
constexpr uint8_t kStoredWhole = 0x00;  // 256 bytes as they are
constexpr uint8_t kStoredFill = 0x40;   // one byte, repeated 256 times
constexpr uint8_t kStoredRuns = 0x80;   // a length, a marker byte, then that many packed bytes

// Bytes in front of the records: a load address, and in the first part the disk ID.
size_t RecordsStart(int part) {
    return part == 1 ? 4 : 2;
}

// Unpacks run-length coded bytes: the marker byte, a count and a value stand for the value
// repeated count times; any other byte for itself. False unless they give exactly one block.
bool UnpackRuns(std::span<const uint8_t> packed, uint8_t marker, std::span<uint8_t> block) {
    size_t out = 0;
    for (size_t at = 0; at < packed.size(); ++at) {
        if (packed[at] != marker) {
            if (out == block.size())
                return false;
            block[out++] = packed[at];
            continue;
        }
        if (at + 2 >= packed.size())
            return false;
        const size_t count = packed[at + 1];
        const uint8_t value = packed[at + 2];
        at += 2;
        if (count > block.size() - out)
            return false;
        std::fill_n(block.begin() + static_cast<std::ptrdiff_t>(out), count, value);
        out += count;
    }
    return out == block.size();
}

class Decoder {
  public:
    Decoder() {
        disk_.bytes.assign(kD64Size, 0);
        disk_.errors.assign(kD64Size / kBlockSize, SectorError::NotInPack);
    }

    void DecodePart(int part, std::span<const uint8_t> bytes) {
        if (!HasZipcodeSignature(part, bytes))
            return;
        size_t at = RecordsStart(part);
        // Every record has its track and sector bytes and at least one byte after them.
        while (at + 3 <= bytes.size()) {
            const uint8_t store = bytes[at] & kStoreMask;
            const int track = bytes[at] & ~kStoreMask;
            const int sector = bytes[at + 1];
            at += 2;
            std::array<uint8_t, kBlockSize> block{};
            bool unpacked = true;
            if (store == kStoredWhole) {
                if (bytes.size() - at < kBlockSize)
                    return;
                std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), kBlockSize,
                            block.begin());
                at += kBlockSize;
            } else if (store == kStoredFill) {
                block.fill(bytes[at]);
                at += 1;
            } else if (store == kStoredRuns) {
                if (bytes.size() - at < 2)
                    return;
                const size_t length = bytes[at];
                const uint8_t marker = bytes[at + 1];
                at += 2;
                if (bytes.size() - at < length)
                    return;
                unpacked = UnpackRuns(bytes.subspan(at, length), marker, block);
                at += length;
            } else {
                return;
            }
            if (track >= kFirstTrackOfPart[part - 1] && track < kFirstTrackOfPart[part])
                Place(track, sector, block, unpacked);
        }
    }

    ZipcodeDisk Finish() {
        disk_.unreadable = static_cast<int>(
            std::count_if(disk_.errors.begin(), disk_.errors.end(),
                          [](SectorError error) { return error != SectorError::None; }));
        return std::move(disk_);
    }

  private:
    // The first sound record of a block is kept.
    void Place(int track, int sector, std::span<const uint8_t> block, bool unpacked) {
        const int offset = SectorOffset(Layout::C1571, track, sector);
        if (offset < 0 || sector >= SectorsOnTrack(Layout::C1571, track))
            return;
        SectorError& error = disk_.errors[static_cast<size_t>(offset / kBlockSize)];
        if (error == SectorError::None)
            return;
        if (!unpacked) {
            error = SectorError::PackRecordDamaged;
            return;
        }
        std::copy(block.begin(), block.end(),
                  disk_.bytes.begin() + static_cast<std::ptrdiff_t>(offset));
        error = SectorError::None;
    }

    ZipcodeDisk disk_;
};

}  // namespace

std::optional<int> ZipcodePartOf(std::string_view path) {
    const std::string_view name = platform::PathFindFileName(path);
    if (name.size() < 3 || name[1] != '!' || name[0] < '1' || name[0] > '4')
        return std::nullopt;
    return name[0] - '0';
}

std::string ZipcodePartPath(std::string_view path, int part) {
    std::string partPath(path);
    const size_t nameAt = partPath.size() - platform::PathFindFileName(path).size();
    partPath[nameAt] = static_cast<char>('0' + part);
    return partPath;
}

bool HasZipcodeSignature(int part, std::span<const uint8_t> bytes) {
    if (bytes.size() < RecordsStart(part))
        return false;
    return part == 1 ? bytes[0] == 0xFE && bytes[1] == 0x03 : bytes[0] == 0x00 && bytes[1] == 0x04;
}

ZipcodeDisk DecodeZipcode(const std::array<std::span<const uint8_t>, kZipcodeParts>& parts) {
    Decoder decoder;
    for (int part = 1; part <= kZipcodeParts; ++part)
        decoder.DecodePart(part, parts[static_cast<size_t>(part - 1)]);
    return decoder.Finish();
}

}  // namespace varnello::disk
