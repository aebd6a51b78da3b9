#include "disk/arc_archive.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "disk/container_parts.h"
#include "disk/geometry.h"

namespace varnello::disk {
namespace {

// --- The archive -------------------------------------------------------------------------
// Each entry: version (1 or 2), method, checksum (2 bytes), the file's length (3 bytes), the
// 254-byte blocks the entry takes with its header (2 bytes), the type letter (P, S, U, R),
// the name's length and the name; version 2 adds a REL file's record length and a date
// (2 bytes). The coded bytes follow; the next entry starts at the next of the entry's blocks.
// There is no signature and no end mark: the archive ends where no header follows.

constexpr size_t kFixedHeader = 11;
constexpr uint8_t kPackMark = 0xFE;  // the run mark of version 2's packing

uint16_t Le16(std::span<const uint8_t> bytes, size_t at) {
    return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

std::optional<uint8_t> TypeOfLetter(uint8_t letter) {
    switch (letter) {
        case 'S':
            return 0x81;
        case 'P':
            return 0x82;
        case 'U':
            return 0x83;
        case 'R':
            return 0x84;
        default:
            return std::nullopt;
    }
}

// Whether an ARC entry header starts at `at`.
bool IsHeader(std::span<const uint8_t> file, size_t at) {
    if (at > file.size() || file.size() - at < kFixedHeader)
        return false;
    const std::span<const uint8_t> h = file.subspan(at, kFixedHeader);
    const uint8_t version = h[0];
    if (version != 1 && version != 2)
        return false;
    const uint8_t lastMethod = version == 1 ? 2 : 5;
    const std::optional<uint8_t> type = TypeOfLetter(h[9]);
    return h[1] <= lastMethod && type && (version == 2 || *type != 0x84) && h[10] >= 1 &&
           h[10] <= 16 && Le16(h, 7) >= 1;
}

// The number a self-dissolving archive's loader keeps in its BASIC line: the first line is
// "N SYS(address)" and the archive starts at block N - 6 of the program file; unpackers whose
// address starts with a 7 (the C128's) start it one byte earlier.
std::optional<size_t> SelfDissolvingStart(std::span<const uint8_t> file) {
    if (file.size() < 9 || file[6] != 0x9E)
        return std::nullopt;
    const int line = Le16(file, 4);
    if (line <= 6)
        return std::nullopt;
    size_t digit = 7;
    while (digit < file.size() && (file[digit] == '(' || file[digit] == ' '))
        ++digit;
    const size_t start = static_cast<size_t>(line - 6) * kBlockDataSize;
    return digit < file.size() && file[digit] == '7' ? start - 1 : start;
}

// Where the archive starts: at the file's start, behind a self-dissolving loader, or (for
// loaders that keep no usable line number) at the first block of the file that holds a header.
std::optional<size_t> ArchiveStart(std::span<const uint8_t> file) {
    if (IsHeader(file, 0))
        return 0;
    if (const std::optional<size_t> start = SelfDissolvingStart(file);
        start && IsHeader(file, *start))
        return start;
    for (size_t at = kBlockDataSize; at < file.size(); at += kBlockDataSize) {
        if (IsHeader(file, at - 1))
            return at - 1;
        if (IsHeader(file, at))
            return at;
    }
    return std::nullopt;
}

// --- Decoding ----------------------------------------------------------------------------

// The coded bits, filled into each byte from bit 0 upwards. Bits past the end read as zero and
// are counted, so that a decoder can tell a stream that ended early.
class BitReader {
  public:
    explicit BitReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    // `count` bits (at most 24), the first one read in bit 0.
    uint32_t Peek(int count) const {
        uint32_t value = 0;
        for (int i = 0; i < count; ++i)
            value |= static_cast<uint32_t>(BitAt(position_ + static_cast<uint64_t>(i))) << i;
        return value;
    }
    void Drop(int count) { position_ += static_cast<uint64_t>(count); }
    uint32_t Read(int count) {
        const uint32_t value = Peek(count);
        Drop(count);
        return value;
    }
    // `count` bits, the first one read in the highest place (the LZW codes).
    uint32_t ReadHighFirst(int count) {
        uint32_t value = 0;
        for (int i = 0; i < count; ++i)
            value = value << 1 | BitAt(position_++);
        return value;
    }
    bool overrun() const { return position_ > static_cast<uint64_t>(bytes_.size()) * 8; }

  private:
    uint32_t BitAt(uint64_t bit) const {
        const uint64_t byte = bit / 8;
        return byte < bytes_.size() ? (bytes_[static_cast<size_t>(byte)] >> (bit % 8)) & 1 : 0;
    }

    std::span<const uint8_t> bytes_;
    uint64_t position_ = 0;
};

// Takes the decoded bytes of the method, expands the runs of a packed file, and keeps at most
// `limit` bytes. Bytes beyond it overflow a whole file; a file's start (`whole` false) just
// ends there.
class Output {
  public:
    Output(bool packed, uint8_t mark, int version, uint64_t limit, bool whole)
        : packed_(packed), mark_(mark), version_(version), limit_(limit), whole_(whole) {}

    void Put(uint8_t byte) {
        if (!packed_) {
            Emit(byte, 1);
            return;
        }
        switch (state_) {
            case RunState::Plain:
                if (byte == mark_)
                    state_ = RunState::Count;
                else
                    Emit(byte, 1);
                break;
            case RunState::Count:
                count_ = byte;
                state_ = RunState::Byte;
                break;
            case RunState::Byte:
                // A count of 0 is 256; the first versions wrote 255 as 0.
                Emit(byte, count_ != 0 ? count_ : version_ == 1 ? 255 : 256);
                state_ = RunState::Plain;
                break;
        }
    }
    bool full() const { return overflow_ || bytes_.size() >= limit_; }
    bool overflow() const { return overflow_; }
    std::vector<uint8_t>& bytes() { return bytes_; }

  private:
    enum class RunState { Plain, Count, Byte };

    void Emit(uint8_t byte, int count) {
        for (int i = 0; i < count; ++i) {
            if (bytes_.size() >= limit_) {
                overflow_ = whole_;
                return;
            }
            bytes_.push_back(byte);
        }
    }

    bool packed_;
    uint8_t mark_;
    int version_;
    uint64_t limit_;
    bool whole_;
    RunState state_ = RunState::Plain;
    int count_ = 0;
    bool overflow_ = false;
    std::vector<uint8_t> bytes_;
};

// Stored and packed files: the bytes as they are, through the run expansion.
bool CopyBytes(std::span<const uint8_t> coded, Output& out) {
    for (const uint8_t byte : coded) {
        if (out.full())
            return true;
        out.Put(byte);
    }
    return out.full();
}

// Squeezed: for each byte value a 5-bit code length and the code (none for length 0), then the
// codes of the bytes until the file's length is reached.
bool Unsqueeze(std::span<const uint8_t> coded, Output& out) {
    constexpr int kLongestCode = 24;
    BitReader bits(coded);
    struct Code {
        uint32_t code;
        uint8_t value;
        bool operator<(const Code& other) const { return code < other.code; }
    };
    std::array<std::vector<Code>, kLongestCode + 1> byLength;
    for (int value = 0; value < 256; ++value) {
        const int length = static_cast<int>(bits.Read(5));
        if (length > kLongestCode)
            return false;
        if (length > 0)
            byLength[length].push_back({bits.Read(length), static_cast<uint8_t>(value)});
    }
    for (std::vector<Code>& codes : byLength)
        std::sort(codes.begin(), codes.end());
    if (bits.overrun())
        return false;
    while (!out.full()) {
        const uint32_t ahead = bits.Peek(kLongestCode);
        std::optional<Code> found;
        int length = 1;
        for (; length <= kLongestCode && !found; ++length) {
            const std::vector<Code>& codes = byLength[length];
            const Code key{ahead & ((1u << length) - 1), 0};
            const auto match = std::lower_bound(codes.begin(), codes.end(), key);
            if (match != codes.end() && match->code == key.code)
                found = *match;
        }
        if (!found)
            return false;
        bits.Drop(length - 1);
        if (bits.overrun())
            return false;
        out.Put(found->value);
    }
    return true;
}

// Crunched: LZW codes of 9 bits, growing to 12, each written highest bit first; code 256 ends
// the file, 257 is reserved, new strings are numbered from 258 and the table is never reset.
// Decodes up to the end code, or only until `out` is full when `toEnd` is false.
bool Uncrunch(std::span<const uint8_t> coded, Output& out, bool toEnd) {
    constexpr int kTableSize = 4096;
    constexpr uint32_t kEnd = 256;
    constexpr uint32_t kReserved = 257;
    BitReader bits(coded);
    std::vector<uint16_t> prefix(kTableSize);
    std::vector<uint8_t> suffix(kTableSize);
    std::vector<uint8_t> stack;
    uint32_t codes = 258;
    int width = 9;
    // The width grows after 253 codes of 9 bits, then after 512, 1024 more.
    int widthStep = 256;
    int untilWider = 253;

    uint32_t previous = bits.ReadHighFirst(9);
    if (previous == kEnd)
        return !bits.overrun();
    if (previous > 255)
        return false;
    uint8_t first = static_cast<uint8_t>(previous);
    out.Put(first);
    while (!out.overflow()) {
        if (!toEnd && out.full())
            return true;
        const uint32_t code = bits.ReadHighFirst(width);
        if (bits.overrun())
            return false;
        if (width < 12 && --untilWider == 0) {
            widthStep <<= 1;
            ++width;
            untilWider = widthStep;
        }
        if (code == kEnd)
            return true;
        if (code == kReserved || code > codes)
            return false;
        stack.clear();
        uint32_t walk = code;
        if (code == codes) {  // the string being defined: the previous one and its first byte
            stack.push_back(first);
            walk = previous;
        }
        while (walk > 255) {
            stack.push_back(suffix[walk]);
            walk = prefix[walk];
        }
        first = static_cast<uint8_t>(walk);
        out.Put(first);
        for (auto byte = stack.rbegin(); byte != stack.rend(); ++byte)
            out.Put(*byte);
        if (codes < kTableSize) {
            prefix[codes] = static_cast<uint16_t>(previous);
            suffix[codes] = first;
            ++codes;
        }
        previous = code;
    }
    return false;
}

}  // namespace

uint16_t ArcChecksum(std::span<const uint8_t> bytes, int version) {
    uint16_t sum = 0;
    uint8_t position = 0;
    for (const uint8_t byte : bytes) {
        ++position;
        sum = static_cast<uint16_t>(sum + (version == 1 ? byte : byte ^ position));
    }
    return sum;
}

Container ReadArc(std::span<const uint8_t> file) {
    Container container;
    container.kind = ContainerKind::Arc;
    if (file.size() < kFixedHeader)
        return Failed(container, ContainerCheck::TooSmall);
    const std::optional<size_t> start = ArchiveStart(file);
    if (!start)
        return Failed(container, ContainerCheck::BadSignature);
    for (size_t at = *start; IsHeader(file, at);) {
        const std::span<const uint8_t> h = file.subspan(at);
        const size_t nameLength = h[10];
        const ArcCoding coding{h[0], h[1], Le16(h, 2),
                               static_cast<uint32_t>(h[4] | h[5] << 8 | h[6] << 16)};
        const size_t headerSize = kFixedHeader + nameLength + (coding.version == 2 ? 3 : 0);
        if (h.size() < headerSize)
            break;
        const uint64_t extent = uint64_t{Le16(h, 7)} * kBlockDataSize;
        ContainerEntry entry;
        entry.name = PaddedName(h.subspan(kFixedHeader, nameLength));
        entry.type = *TypeOfLetter(h[9]);
        if (entry.type == 0x84)
            entry.recordLength = h[kFixedHeader + nameLength];
        entry.dataOffset = at + headerSize;
        entry.dataLength = coding.method == 0 ? coding.length
                                              : std::max<uint64_t>(extent, headerSize) - headerSize;
        // The last entry of an archive need not fill its last block: only a stored file's
        // length tells that the archive was cut; a packed one says so when it is read.
        if (coding.method == 0 && entry.dataLength > file.size() - entry.dataOffset)
            ++container.directoryFaults.filesPastEnd;
        entry.arc = coding;
        FinishEntry(entry, file);
        entry.loadAddress.reset();
        if ((entry.type & 0x07) == 2) {
            const ContainerFileRead start2 = DecodeArcEntry(file, entry, 2);
            if (start2.bytes.size() == 2)
                entry.loadAddress = Le16(start2.bytes, 0);
        }
        entry.blocks = BlocksOf(coding.length);
        container.entries.push_back(entry);
        if (extent > file.size() - at)
            break;
        at += static_cast<size_t>(extent);
    }
    if (container.entries.empty())
        return Failed(container, ContainerCheck::NoEntries);
    return container;
}

ContainerFileRead DecodeArcEntry(std::span<const uint8_t> file, const ContainerEntry& entry,
                                 uint64_t limit) {
    const ArcCoding coding = entry.arc.value_or(ArcCoding{});
    if (coding.method > 4)
        return {{}, FileDecode::UnknownMethod};
    if (coding.length > kMaxDecodedFile)
        return {{}, FileDecode::TooLong};
    const uint64_t wanted = std::min<uint64_t>(coding.length, limit);
    std::span<const uint8_t> coded;
    if (entry.dataOffset < file.size()) {
        coded = file.subspan(static_cast<size_t>(entry.dataOffset),
                             static_cast<size_t>(std::min<uint64_t>(
                                 entry.dataLength, file.size() - entry.dataOffset)));
    }
    const bool packed = coding.method == 1 || coding.method >= 3;
    uint8_t mark = kPackMark;
    if (coding.method == 1) {
        // Packing alone keeps its run mark in front of the bytes.
        if (coded.empty())
            return {{}, FileDecode::Damaged};
        mark = coded[0];
        coded = coded.subspan(1);
    }
    const bool whole = wanted == coding.length;
    Output out(packed, mark, coding.version, wanted, whole);
    bool decoded = false;
    switch (coding.method) {
        case 0:
        case 1:
            decoded = CopyBytes(coded, out);
            break;
        case 2:
        case 4:
            decoded = Unsqueeze(coded, out);
            break;
        default:
            decoded = Uncrunch(coded, out, whole);
            break;
    }
    if (!decoded || out.bytes().size() != wanted)
        return {{}, FileDecode::Damaged};
    if (whole && ArcChecksum(out.bytes(), coding.version) != coding.checksum)
        return {{}, FileDecode::BadChecksum};
    return {std::move(out.bytes()), FileDecode::Decoded};
}

}  // namespace varnello::disk
