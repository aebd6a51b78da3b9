#include "disk/gcr_image.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string_view>

#include "disk/geometry.h"

namespace varnello::disk {
namespace {

constexpr size_t kFileHeaderSize = 12;  // signature, version, entry count, max track size
constexpr int kBlockBytes = 256;
constexpr int kMaxG64Track = 42;  // LastTrack(Layout::C1541Extended)
constexpr int kSideTracks = 35;
constexpr size_t kCodeBits = 10;  // the GCR bits of one byte
constexpr uint8_t kHeaderMark = 0x08;
constexpr uint8_t kDataMark = 0x07;
// A header block: mark, checksum, sector, track and the two ID bytes.
constexpr size_t kHeaderBits = 6 * kCodeBits;
// A data block: mark, 256 bytes, checksum; the longest stretch read after a sync.
constexpr size_t kDataBlockBits = (1 + kBlockBytes + 1) * kCodeBits;
// A nibbler's dump: signature, version and flags, then (half track, density) pairs up to the
// end of the 256-byte header; the half tracks' 8192 bytes follow in the order of the pairs.
constexpr std::string_view kNibSignature = "MNIB-1541-RAW";
constexpr size_t kNibHeaderSize = 256;
constexpr size_t kNibTableAt = 16;
constexpr size_t kNibTrackSize = 8192;

constexpr uint8_t kNoNybble = 0xFF;
// The nybble each 5-bit GCR code stands for.
constexpr std::array<uint8_t, 32> kNybbleOfCode = {
    kNoNybble, kNoNybble, kNoNybble, kNoNybble, kNoNybble, kNoNybble, kNoNybble, kNoNybble,
    kNoNybble, 0x8,       0x0,       0x1,       kNoNybble, 0xC,       0x4,       0x5,
    kNoNybble, kNoNybble, 0x2,       0x3,       kNoNybble, 0xF,       0x6,       0x7,
    kNoNybble, 0x9,       0xA,       0xB,       kNoNybble, 0xD,       0xE,       kNoNybble,
};

// Sectors on a track of one side of a disk, the 1541's zones (tracks 36 to 42 as track 35).
int SectorsOnSideTrack(int track) {
    return SectorsOnTrack(Layout::C1541Extended, track);
}

uint16_t Le16(std::span<const uint8_t> file, size_t at) {
    return static_cast<uint16_t>(file[at] | file[at + 1] << 8);
}

uint32_t Le32(std::span<const uint8_t> file, size_t at) {
    return static_cast<uint32_t>(file[at]) | static_cast<uint32_t>(file[at + 1]) << 8 |
           static_cast<uint32_t>(file[at + 2]) << 16 | static_cast<uint32_t>(file[at + 3]) << 24;
}

// How a track's bytes were recorded.
enum class Recording {
    // One revolution, as a G64 holds it: the track's end runs on into its start.
    Circular,
    // A read of more than one revolution, starting anywhere, as a nibbler dumps it: every
    // block lies whole somewhere in it, and nothing runs on past its end.
    Linear,
};

// The bit stream of a track. A circular one is repeated past its end so that a block starting
// anywhere on the track reads on without wrapping; a linear one is followed by zeros, and a
// block that runs past its end is not read.
class TrackBits {
  public:
    TrackBits(std::span<const uint8_t> track, Recording recording)
        : size_(track.size()), recording_(recording) {
        if (track.empty())
            return;
        bytes_.resize(size_ + kDataBlockBits / 8 + 3);
        for (size_t i = 0; i < bytes_.size(); ++i)
            bytes_[i] = recording == Recording::Circular || i < size_ ? track[i % size_] : 0;
    }

    bool circular() const { return recording_ == Recording::Circular; }

    // Whether `bits` bits from bit `at` lie on the track as recorded.
    bool Holds(size_t at, size_t bits) const { return circular() || at + bits <= size_ * 8; }

    // Bit positions where a sync (at least 10 one bits) ends; the block after it starts there.
    std::vector<size_t> SyncEnds() const {
        std::vector<size_t> ends;
        int run = 0;
        if (circular()) {
            // The ones at the track's end run on into its start.
            size_t last = size_;
            while (last > 0 && bytes_[last - 1] == 0xFF) {
                run += 8;
                --last;
            }
            if (last == 0)
                return ends;  // all ones, or no track
            run += std::countr_one(bytes_[last - 1]);
        }
        for (size_t i = 0; i < size_; ++i) {
            const uint8_t byte = bytes_[i];
            if (byte == 0xFF) {
                run += 8;
                continue;
            }
            // A run of ones inside a byte is too short for a sync: one must run in from before.
            const int lead = std::countl_one(byte);
            if (run + lead >= 10)
                ends.push_back(i * 8 + static_cast<size_t>(lead));
            run = std::countr_one(byte);
        }
        return ends;
    }

    // The byte whose GCR code starts at bit `at` (less than the track's bits plus a data
    // block's); `bad` is set when a code stands for no nybble.
    uint8_t Byte(size_t at, bool& bad) const {
        const size_t i = at / 8;
        const uint32_t window = static_cast<uint32_t>(bytes_[i]) << 16 |
                                static_cast<uint32_t>(bytes_[i + 1]) << 8 | bytes_[i + 2];
        const uint32_t code = window >> (14 - at % 8) & 0x3FF;
        const uint8_t high = kNybbleOfCode[code >> 5];
        const uint8_t low = kNybbleOfCode[code & 0x1F];
        if (high == kNoNybble || low == kNoNybble) {
            bad = true;
            return 0;
        }
        return static_cast<uint8_t>(high << 4 | low);
    }

  private:
    size_t size_;
    Recording recording_;
    std::vector<uint8_t> bytes_;
};

// Keeps the error of the read that came furthest (the order of SectorError); a sector once
// read stays read.
void Raise(SectorError& error, SectorError reached) {
    if (error != SectorError::None && reached > error)
        error = reached;
}

// Reads the sectors of one track into `blocks` (zeros beforehand) and their errors into
// `errors`. `track` is the number that the sector headers carry. True when a header of this
// track was found, readable or not.
bool ReadTrack(const TrackBits& bits, int track, std::span<uint8_t> blocks,
               std::span<SectorError> errors) {
    std::fill(errors.begin(), errors.end(), SectorError::HeaderNotFound);
    const std::vector<size_t> syncs = bits.SyncEnds();
    const int sectors = static_cast<int>(errors.size());
    bool headerFound = false;
    for (size_t k = 0; k < syncs.size(); ++k) {
        // Header block: mark, checksum, sector, track, ID 2, ID 1.
        const size_t at = syncs[k];
        bool bad = false;
        if (!bits.Holds(at, kHeaderBits) || bits.Byte(at, bad) != kHeaderMark || bad)
            continue;
        const uint8_t sector = bits.Byte(at + 2 * kCodeBits, bad);
        const uint8_t named = bits.Byte(at + 3 * kCodeBits, bad);
        if (bad || named != track || sector >= sectors)
            continue;  // the header of another track, or unreadable
        headerFound = true;
        SectorError& error = errors[sector];
        if (error == SectorError::None)
            continue;  // read already from an earlier copy
        const uint8_t checksum = bits.Byte(at + kCodeBits, bad);
        const uint8_t id2 = bits.Byte(at + 4 * kCodeBits, bad);
        const uint8_t id1 = bits.Byte(at + 5 * kCodeBits, bad);
        if (bad || checksum != (sector ^ named ^ id2 ^ id1)) {
            Raise(error, SectorError::HeaderChecksum);
            continue;
        }
        // The data block follows the next sync: mark, 256 bytes, checksum. A linear recording
        // that ends before it tells nothing of it.
        if (!bits.circular() && k + 1 == syncs.size())
            continue;
        const size_t data = syncs[(k + 1) % syncs.size()];
        if (!bits.Holds(data, kCodeBits))
            continue;
        if (bits.Byte(data, bad) != kDataMark || bad) {
            Raise(error, SectorError::DataNotFound);
            continue;
        }
        if (!bits.Holds(data, kDataBlockBits))
            continue;
        std::array<uint8_t, kBlockBytes> block;
        uint8_t sum = 0;
        for (int i = 0; i < kBlockBytes; ++i) {
            block[i] = bits.Byte(data + static_cast<size_t>(1 + i) * kCodeBits, bad);
            sum ^= block[i];
        }
        const uint8_t stored = bits.Byte(data + (1 + kBlockBytes) * kCodeBits, bad);
        if (bad) {
            Raise(error, SectorError::BadCode);
            continue;
        }
        if (sum != stored) {
            Raise(error, SectorError::DataChecksum);
            continue;
        }
        std::copy(block.begin(), block.end(),
                  blocks.begin() + static_cast<ptrdiff_t>(sector) * kBlockBytes);
        error = SectorError::None;
    }
    return headerFound;
}

// The track entries of a file whose header and table were checked.
class TrackTable {
  public:
    explicit TrackTable(std::span<const uint8_t> file)
        : file_(file), entries_(file[9]), maxLength_(Le16(file, 10)) {}

    int Entries() const { return entries_; }

    // The GCR bytes of an entry, cut to what the file holds; empty when there are none.
    std::span<const uint8_t> Track(int entry) const {
        if (entry < 0 || entry >= entries_)
            return {};
        const uint64_t offset = Le32(file_, kFileHeaderSize + 4 * static_cast<size_t>(entry));
        if (offset == 0 || offset + 2 > file_.size())
            return {};
        size_t length = std::min<size_t>(Le16(file_, offset), file_.size() - offset - 2);
        if (maxLength_ > 0)
            length = std::min<size_t>(length, maxLength_);
        return file_.subspan(offset + 2, length);
    }

  private:
    std::span<const uint8_t> file_;
    int entries_;
    uint16_t maxLength_;
};

// The tracks of a NIB file: each whole track's 8192 bytes (half track 2 is track 1), the first
// of them when a track is listed twice, cut to what the file holds.
class NibTracks {
  public:
    explicit NibTracks(std::span<const uint8_t> file) {
        for (size_t entry = 0; kNibTableAt + 2 * entry < kNibHeaderSize; ++entry) {
            const int halfTrack = file[kNibTableAt + 2 * entry];
            if (halfTrack == 0)
                break;  // the end of the table
            ++entries_;
            const int track = halfTrack / 2;
            if (halfTrack % 2 != 0 || track > kMaxG64Track || !tracks_[track].empty())
                continue;
            const size_t at = kNibHeaderSize + entry * kNibTrackSize;
            if (at < file.size())
                tracks_[track] = file.subspan(at, std::min(kNibTrackSize, file.size() - at));
        }
    }

    int Entries() const { return entries_; }
    std::span<const uint8_t> Track(int track) const { return tracks_[track]; }

  private:
    int entries_ = 0;
    std::array<std::span<const uint8_t>, kMaxG64Track + 1> tracks_{};
};

// Reads tracks 1 to `lastTrack` into `disk` (tracks 36 to 70 as a 1571's second side when it is
// double-sided), `trackBytes` giving the recording of each. Tracks 36 to 42 of a single-sided
// disk are kept up to the last of them on which a sector header of that track is found.
template <class TrackBytes>
void ReadTracks(GcrDisk& disk, int lastTrack, Recording recording, TrackBytes trackBytes) {
    const auto sideTrack = [&](int track) {
        return disk.doubleSided ? (track - 1) % kSideTracks + 1 : track;
    };
    int blocks = 0;
    for (int track = 1; track <= lastTrack; ++track)
        blocks += SectorsOnSideTrack(sideTrack(track));
    disk.bytes.assign(static_cast<size_t>(blocks) * kBlockBytes, 0);
    disk.errors.assign(static_cast<size_t>(blocks), SectorError::HeaderNotFound);

    int block = 0;
    int usedBlocks = 0;
    disk.tracks = disk.doubleSided ? lastTrack : kSideTracks;
    for (int track = 1; track <= lastTrack; ++track) {
        const int sectors = SectorsOnSideTrack(sideTrack(track));
        const bool found =
            ReadTrack(TrackBits(trackBytes(track), recording), track,
                      std::span(disk.bytes)
                          .subspan(static_cast<size_t>(block) * kBlockBytes,
                                   static_cast<size_t>(sectors) * kBlockBytes),
                      std::span(disk.errors).subspan(static_cast<size_t>(block), sectors));
        block += sectors;
        if (found && track > disk.tracks)
            disk.tracks = track;
        if (track <= disk.tracks)
            usedBlocks = block;
    }
    disk.bytes.resize(static_cast<size_t>(usedBlocks) * kBlockBytes);
    disk.errors.resize(static_cast<size_t>(usedBlocks));
    disk.unreadable = static_cast<int>(
        std::count_if(disk.errors.begin(), disk.errors.end(),
                      [](SectorError error) { return error != SectorError::None; }));
}

}  // namespace

GcrDisk DecodeGcrImage(std::span<const uint8_t> file) {
    GcrDisk disk;
    if (file.size() < kFileHeaderSize) {
        disk.check = GcrCheck::TooSmall;
        return disk;
    }
    if (std::memcmp(file.data(), "GCR-1541", 8) == 0) {
        disk.doubleSided = false;
    } else if (std::memcmp(file.data(), "GCR-1571", 8) == 0) {
        disk.doubleSided = true;
    } else {
        disk.check = GcrCheck::BadSignature;
        return disk;
    }
    const TrackTable table(file);
    if (table.Entries() == 0 ||
        kFileHeaderSize + 4 * static_cast<size_t>(table.Entries()) > file.size()) {
        disk.check = GcrCheck::BadTrackTable;
        return disk;
    }

    // Full track N of a side is half-track entry 2 * (N - 1); a G71 file's second side
    // follows its first in the table, and its headers carry tracks 36 to 70.
    const int side2Entry = table.Entries() / 2;
    ReadTracks(disk, disk.doubleSided ? 2 * kSideTracks : kMaxG64Track, Recording::Circular,
               [&](int track) {
                   const bool side2 = track > kSideTracks && disk.doubleSided;
                   const int sideTrack = side2 ? track - kSideTracks : track;
                   return table.Track((side2 ? side2Entry : 0) + 2 * (sideTrack - 1));
               });
    return disk;
}

GcrDisk DecodeNibImage(std::span<const uint8_t> file) {
    GcrDisk disk;
    if (file.size() < kNibHeaderSize) {
        disk.check = GcrCheck::TooSmall;
        return disk;
    }
    if (std::memcmp(file.data(), kNibSignature.data(), kNibSignature.size()) != 0) {
        disk.check = GcrCheck::BadSignature;
        return disk;
    }
    const NibTracks tracks(file);
    if (tracks.Entries() == 0) {
        disk.check = GcrCheck::BadTrackTable;
        return disk;
    }
    ReadTracks(disk, kMaxG64Track, Recording::Linear,
               [&](int track) { return tracks.Track(track); });
    return disk;
}

}  // namespace varnello::disk
