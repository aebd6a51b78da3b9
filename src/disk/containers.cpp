#include "disk/containers.h"

#include <algorithm>

#include "disk/arc_archive.h"
#include "disk/container_parts.h"
#include "disk/convert_file.h"
#include "disk/geometry.h"
#include "platform/path.h"
#include "platform/text.h"

namespace varnello::disk {
namespace {

constexpr uint8_t kPad = 0xA0;  // shifted space, the padding of disk directory names
constexpr uint8_t kReturn = 0x0D;

bool IsDigit(uint8_t c) {
    return c >= '0' && c <= '9';
}

// The extension of a file name without its dot, lower-cased; empty when there is none.
std::string Extension(std::string_view fileName) {
    std::string_view extension = platform::PathFindExtension(fileName);
    if (!extension.empty())
        extension.remove_prefix(1);
    return platform::ToLowerAscii(extension);
}

bool IsPc64Extension(std::string_view fileName) {
    return ContainerKindOf(fileName) == ContainerKind::P00;
}

uint16_t Le16(std::span<const uint8_t> bytes, size_t at) {
    return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

uint32_t Le32(std::span<const uint8_t> bytes, size_t at) {
    return static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
           static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

bool IsProgram(uint8_t type) {
    return (type & 0x07) == 2;
}

// --- T64 tape images ---------------------------------------------------------------------
// A 64-byte header ("C64..." signature, version, directory slots, slots used, 24-byte tape
// name), then 32-byte directory slots: entry type (0 free), file type, start and end address,
// two unused bytes, offset of the data, four unused bytes, 16-byte name. Names are padded
// with spaces; the count of used slots is often 0 and is not trusted.

constexpr size_t kT64HeaderSize = 64;
constexpr size_t kT64SlotSize = 32;

// Trailing spaces, zeros and shifted spaces are padding in tape names.
std::span<const uint8_t> TrimTapeName(std::span<const uint8_t> name) {
    size_t size = name.size();
    while (size > 0 && (name[size - 1] == 0x20 || name[size - 1] == 0x00 || name[size - 1] == kPad))
        --size;
    return name.first(size);
}

Container ReadT64(std::span<const uint8_t> file) {
    Container container;
    container.kind = ContainerKind::T64;
    if (file.size() < kT64HeaderSize)
        return Failed(container, ContainerCheck::TooSmall);
    // Writers vary the rest of the text ("C64 tape image file", "C64S tape file", ...).
    if (file[0] != 'C' || file[1] != '6' || file[2] != '4')
        return Failed(container, ContainerCheck::BadSignature);
    const std::span<const uint8_t> tapeName = TrimTapeName(file.subspan(40, 24));
    container.name.assign(tapeName.begin(), tapeName.end());

    const size_t slotsInFile = (file.size() - kT64HeaderSize) / kT64SlotSize;
    const size_t slotsStated = std::max<size_t>({Le16(file, 34), Le16(file, 36), 1});
    const size_t slots = std::min(slotsStated, slotsInFile);

    struct Slot {
        ContainerEntry entry;
        // From the end address; none when the end is before the start. An end equal to the
        // start is an empty file (a program of its load address alone).
        std::optional<uint64_t> statedLength;
    };
    std::vector<Slot> used;
    for (size_t i = 0; i < slots; ++i) {
        const std::span<const uint8_t> slot =
            file.subspan(kT64HeaderSize + i * kT64SlotSize, kT64SlotSize);
        if (slot[0] == 0)
            continue;
        const uint64_t offset = Le32(slot, 8);
        if (offset > file.size())
            continue;
        ContainerEntry entry;
        entry.name = PaddedName(TrimTapeName(slot.subspan(16, 16)));
        // Many images hold a tape header type (0, 1, 3) rather than a disk file type here:
        // those files are programs.
        const uint8_t fileType = slot[1];
        entry.type = (fileType & 0x80) && (fileType & 0x07) <= 4 ? fileType : 0x82;
        entry.dataOffset = offset;
        const int start = Le16(slot, 2);
        const int end = Le16(slot, 4) == 0 ? 0x10000 : Le16(slot, 4);  // 0: up to $FFFF
        if (IsProgram(entry.type)) {
            entry.loadAddress = start;
            entry.loadAddressInData = false;
        }
        used.push_back({entry, end >= start ? std::optional<uint64_t>(end - start) : std::nullopt});
    }

    std::vector<uint64_t> offsets;
    offsets.reserve(used.size());
    for (const Slot& slot : used)
        offsets.push_back(slot.entry.dataOffset);
    std::sort(offsets.begin(), offsets.end());
    for (Slot& slot : used) {
        ContainerEntry& entry = slot.entry;
        const auto next = std::upper_bound(offsets.begin(), offsets.end(), entry.dataOffset);
        const uint64_t room = (next == offsets.end() ? file.size() : *next) - entry.dataOffset;
        if (slot.statedLength && *slot.statedLength <= room) {
            entry.dataLength = *slot.statedLength;
        } else {
            entry.dataLength = room;
            entry.endCorrected = true;
        }
        FinishEntry(entry, file);
        container.entries.push_back(entry);
    }
    if (container.entries.empty())
        return Failed(container, ContainerCheck::NoEntries);
    return container;
}

// --- Lynx archives -----------------------------------------------------------------------
// A BASIC program loading at $0801 that prints a message, then the directory as fields that
// each end with a carriage return: the directory's size in 254-byte blocks followed by a
// text holding "LYNX", the number of files, and per file its name, its blocks, its type
// letter, for a REL file its record length, and the bytes used in its last block plus one.
// Numbers are written as text with any spaces around them. The files follow the directory,
// each starting on a 254-byte block boundary. A REL file's blocks include its side sectors,
// which are stored in front of its data.

// Reads the fields of a Lynx directory.
class LynxFields {
  public:
    LynxFields(std::span<const uint8_t> file, size_t at) : file_(file), at_(at) {}

    // The next field without its carriage return; nothing when the file ends first.
    std::optional<std::span<const uint8_t>> Next() {
        const auto begin = file_.begin() + static_cast<std::ptrdiff_t>(std::min(at_, file_.size()));
        const auto end = std::find(begin, file_.end(), kReturn);
        if (end == file_.end())
            return std::nullopt;
        const std::span<const uint8_t> field(begin, end);
        at_ = static_cast<size_t>(end - file_.begin()) + 1;
        return field;
    }

    // The number at the start of the next field, after any spaces.
    std::optional<uint64_t> NextNumber() {
        const auto field = Next();
        return field ? LeadingNumber(*field) : std::nullopt;
    }

    size_t at() const { return at_; }

    static std::optional<uint64_t> LeadingNumber(std::span<const uint8_t> field) {
        size_t i = 0;
        while (i < field.size() && field[i] == ' ')
            ++i;
        if (i == field.size() || !IsDigit(field[i]))
            return std::nullopt;
        uint64_t value = 0;
        for (; i < field.size() && IsDigit(field[i]); ++i)
            value = std::min<uint64_t>(value * 10 + (field[i] - '0'), 1'000'000'000);
        return value;
    }

  private:
    std::span<const uint8_t> file_;
    size_t at_;
};

// Where the BASIC program at the start of the file ends (after its zero link), following the
// links of its lines; nothing when a link leads backwards or out of the file.
std::optional<size_t> BasicProgramEnd(std::span<const uint8_t> file) {
    if (file.size() < 4)
        return std::nullopt;
    const int load = Le16(file, 0);
    size_t at = 2;
    while (at + 2 <= file.size()) {
        const int link = Le16(file, at);
        if (link == 0)
            return at + 2;
        const int64_t next = int64_t{link} - load + 2;
        if (next <= static_cast<int64_t>(at) + 4 || next >= static_cast<int64_t>(file.size()))
            return std::nullopt;
        at = static_cast<size_t>(next);
    }
    return std::nullopt;
}

std::optional<uint8_t> LynxType(std::span<const uint8_t> field) {
    const auto letter =
        std::find_if(field.begin(), field.end(), [](uint8_t c) { return c != ' '; });
    if (letter == field.end())
        return std::nullopt;
    switch (*letter) {
        case 'D':
            return 0x80;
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

uint64_t RoundUpToBlock(uint64_t bytes) {
    return (bytes + kBlockDataSize - 1) / kBlockDataSize * kBlockDataSize;
}

struct LynxListed {
    ContainerEntry entry;  // without its place, which follows from the entries before it
    uint64_t blocks;       // stored blocks, side sectors included
    uint64_t sideSectors;  // of a REL file
    // The fewest bytes its blocks can hold: its last block counts one byte where the
    // directory does not say how many it uses.
    uint64_t leastLength;
    bool complete;  // false when the last field is missing, which ends the directory
};

// The fields of one file: name, blocks, type letter, a REL file's record length, and the bytes
// used in its last block plus one. Nothing when one of the first fields is missing or wrong.
std::optional<LynxListed> NextLynxEntry(LynxFields& fields) {
    const auto name = fields.Next();
    const auto blocks = fields.NextNumber();
    const auto typeField = fields.Next();
    const auto type = typeField ? LynxType(*typeField) : std::nullopt;
    if (!name || !blocks || !type)
        return std::nullopt;
    LynxListed listed{ContainerEntry{}, *blocks, 0, 0, true};
    ContainerEntry& entry = listed.entry;
    entry.name = PaddedName(*name);
    entry.type = *type;
    if ((entry.type & 0x07) == 4) {
        const auto recordLength = fields.NextNumber();
        if (!recordLength)
            return std::nullopt;
        entry.recordLength = static_cast<int>(std::min<uint64_t>(*recordLength, 255));
        // Each side sector indexes 120 data blocks.
        listed.sideSectors = (*blocks + 120) / 121;
    }
    const uint64_t dataBlocks = *blocks - listed.sideSectors;
    // Bytes used in the last block, plus one. When it is missing or out of range, the last
    // block counts whole and the container's end cuts it.
    const auto lastField = fields.NextNumber();
    const bool lastKnown = lastField && *lastField >= 1 && *lastField <= kBlockDataSize + 1;
    const uint64_t lastUsed = lastKnown ? *lastField - 1 : kBlockDataSize;
    if (dataBlocks > 0) {
        entry.dataLength = (dataBlocks - 1) * kBlockDataSize + lastUsed;
        listed.leastLength = (dataBlocks - 1) * kBlockDataSize + (lastKnown ? lastUsed : 1);
    }
    listed.complete = lastField.has_value();
    return listed;
}

Container ReadLynx(std::span<const uint8_t> file) {
    Container container;
    container.kind = ContainerKind::Lynx;
    const std::optional<size_t> programEnd = BasicProgramEnd(file);
    if (!programEnd)
        return Failed(container,
                      file.size() < 4 ? ContainerCheck::TooSmall : ContainerCheck::NoLoader);
    size_t at = *programEnd;
    if (at < file.size() && file[at] == kReturn)
        ++at;
    LynxFields fields(file, at);
    const auto signature = fields.Next();
    static constexpr uint8_t kLynx[] = {'L', 'Y', 'N', 'X'};
    if (!signature || std::search(signature->begin(), signature->end(), std::begin(kLynx),
                                  std::end(kLynx)) == signature->end())
        return Failed(container, ContainerCheck::BadSignature);
    const uint64_t directoryBlocks = LynxFields::LeadingNumber(*signature).value_or(0);
    const std::optional<uint64_t> count = fields.NextNumber();
    if (!count)
        return Failed(container, ContainerCheck::NoFileCount);

    // The entries the count names, then any whole entries that follow them inside the
    // directory's blocks: a count of 0 or too low must not hide files.
    std::vector<LynxListed> listed;
    bool more = true;
    for (uint64_t i = 0; i < *count && more; ++i) {
        const std::optional<LynxListed> entry = NextLynxEntry(fields);
        more = entry && entry->complete;
        if (entry)
            listed.push_back(*entry);
    }
    const uint64_t directoryEnd =
        std::max(directoryBlocks * kBlockDataSize, RoundUpToBlock(fields.at()));
    while (more) {
        LynxFields ahead = fields;
        const std::optional<LynxListed> entry = NextLynxEntry(ahead);
        if (!entry || !entry->complete || ahead.at() > directoryEnd)
            break;
        fields = ahead;
        listed.push_back(*entry);
        ++container.directoryFaults.uncountedFiles;
    }

    // The stated directory size is trusted unless the fields run past it.
    uint64_t offset = directoryEnd;
    for (LynxListed& item : listed) {
        ContainerEntry& entry = item.entry;
        entry.dataOffset = offset + item.sideSectors * kBlockDataSize;
        // Once past the container's end, so is every later file.
        offset = std::min<uint64_t>(offset + item.blocks * kBlockDataSize, file.size() + 1);
        // A block count that runs past the end is cut there; the files after it are empty.
        if (item.leastLength > 0 &&
            (entry.dataOffset > file.size() || item.leastLength > file.size() - entry.dataOffset))
            ++container.directoryFaults.filesPastEnd;
        entry.dataOffset = std::min<uint64_t>(entry.dataOffset, file.size());
        FinishEntry(entry, file);
        container.entries.push_back(entry);
    }
    if (container.entries.empty())
        return Failed(container, ContainerCheck::NoEntries);
    return container;
}

// --- PC64 files ----------------------------------------------------------------------------
// "C64File" and a zero, the 16-byte original name padded with zeros, a zero, the record
// length of a REL file, then the data from byte 26. The extension's letter gives the type.

constexpr size_t kPc64HeaderSize = 26;

Container ReadP00(std::span<const uint8_t> file, std::string_view fileName) {
    Container container;
    container.kind = ContainerKind::P00;
    if (file.size() < kPc64HeaderSize)
        return Failed(container, ContainerCheck::TooSmall);
    static constexpr uint8_t kSignature[] = {'C', '6', '4', 'F', 'i', 'l', 'e', 0};
    if (!std::equal(std::begin(kSignature), std::end(kSignature), file.begin()))
        return Failed(container, ContainerCheck::BadSignature);
    ContainerEntry entry;
    const std::span<const uint8_t> name = file.subspan(8, 16);
    entry.name = PaddedName(
        name.first(static_cast<size_t>(std::find(name.begin(), name.end(), 0) - name.begin())));
    const std::string extension = Extension(fileName);
    const char letter = IsPc64Extension(fileName) ? extension[0] : 'p';
    entry.type = 0x80 | static_cast<uint8_t>(std::string_view("dspur").find(letter));
    if ((entry.type & 0x07) == 4)
        entry.recordLength = file[25];
    entry.dataOffset = kPc64HeaderSize;
    entry.dataLength = file.size() - kPc64HeaderSize;
    FinishEntry(entry, file);
    container.entries.push_back(entry);
    return container;
}

// --- Plain program files -------------------------------------------------------------------

Container ReadPrg(std::span<const uint8_t> file, std::string_view fileName) {
    Container container;
    container.kind = ContainerKind::Prg;
    std::string_view base = platform::PathFindFileName(fileName);
    if (Extension(base) == "prg")
        base.remove_suffix(4);
    // Lower-case ASCII letters become the letters of unshifted PETSCII.
    std::vector<uint8_t> name;
    for (const char c : base.substr(0, 16))
        name.push_back(static_cast<uint8_t>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c));
    ContainerEntry entry;
    entry.name = PaddedName(name);
    entry.hostName = base;
    entry.type = 0x82;
    entry.dataLength = file.size();
    FinishEntry(entry, file);
    container.entries.push_back(entry);
    return container;
}

// --- Arkive archives -----------------------------------------------------------------------
// The number of files, then a 29-byte entry for each: the disk file type, the bytes used in
// the file's last block plus one (the link byte of a disk's last block), the 16-byte name
// padded with shifted spaces, 9 bytes of a REL or GEOS file's details (a REL file's record
// length in the first), and the file's blocks. The files follow from the block after the
// directory, each starting on a 254-byte block boundary; a REL file's side sectors follow its
// data and are counted in its blocks.

constexpr size_t kArkiveEntrySize = 29;

Container ReadArkive(std::span<const uint8_t> file) {
    Container container;
    container.kind = ContainerKind::Arkive;
    if (file.empty())
        return Failed(container, ContainerCheck::TooSmall);
    const size_t count = file[0];
    const size_t directoryEnd = 1 + count * kArkiveEntrySize;
    if (count > 0 && file.size() < directoryEnd)
        return Failed(container, ContainerCheck::TooSmall);
    uint64_t offset = RoundUpToBlock(directoryEnd);
    for (size_t i = 0; i < count; ++i) {
        const std::span<const uint8_t> slot =
            file.subspan(1 + i * kArkiveEntrySize, kArkiveEntrySize);
        ContainerEntry entry;
        entry.type = slot[0];
        entry.name = PaddedName(slot.subspan(2, 16));
        const uint64_t blocks = Le16(slot, 27);
        uint64_t sideSectors = 0;
        if ((entry.type & 0x07) == 4) {
            entry.recordLength = slot[18];
            sideSectors = (blocks + 120) / 121;
        }
        const uint64_t dataBlocks = blocks - sideSectors;
        // A last block's count outside 2-255 leaves the block whole.
        const uint64_t lastUsed = slot[1] >= 2 ? slot[1] - 1u : kBlockDataSize;
        entry.dataLength = dataBlocks > 0 ? (dataBlocks - 1) * kBlockDataSize + lastUsed : 0;
        const uint64_t dataOffset = offset;
        if (dataOffset > file.size() || entry.dataLength > file.size() - dataOffset)
            ++container.directoryFaults.filesPastEnd;
        entry.dataOffset = std::min<uint64_t>(dataOffset, file.size());
        offset = std::min<uint64_t>(offset + blocks * kBlockDataSize, file.size() + 1);
        FinishEntry(entry, file);
        container.entries.push_back(entry);
    }
    if (container.entries.empty())
        return Failed(container, ContainerCheck::NoEntries);
    return container;
}

// --- Library archives ----------------------------------------------------------------------
// "DWB", then fields that each end with a carriage return: the number of files, and per file
// its name, its type letter and its length in bytes, numbers written with a space either
// side. The files follow the directory one after the other, not aligned to blocks.

Container ReadLibrary(std::span<const uint8_t> file) {
    Container container;
    container.kind = ContainerKind::Lbr;
    if (file.size() < 4)
        return Failed(container, ContainerCheck::TooSmall);
    if (file[0] != 'D' || file[1] != 'W' || file[2] != 'B')
        return Failed(container, ContainerCheck::BadSignature);
    LynxFields fields(file, 3);
    const std::optional<uint64_t> count = fields.NextNumber();
    if (!count)
        return Failed(container, ContainerCheck::NoFileCount);
    std::vector<ContainerEntry> listed;
    for (uint64_t i = 0; i < *count; ++i) {
        const auto name = fields.Next();
        const auto typeField = fields.Next();
        const auto type = typeField ? LynxType(*typeField) : std::nullopt;
        const auto length = fields.NextNumber();
        if (!name || !type || !length)
            break;
        ContainerEntry entry;
        entry.name = PaddedName(*name);
        entry.type = *type;
        entry.dataLength = *length;
        listed.push_back(entry);
    }
    uint64_t offset = fields.at();
    for (ContainerEntry& entry : listed) {
        if (offset > file.size() || entry.dataLength > file.size() - offset)
            ++container.directoryFaults.filesPastEnd;
        entry.dataOffset = std::min<uint64_t>(offset, file.size());
        offset = std::min<uint64_t>(offset + entry.dataLength, file.size() + 1);
        FinishEntry(entry, file);
        container.entries.push_back(entry);
    }
    if (container.entries.empty())
        return Failed(container, ContainerCheck::NoEntries);
    return container;
}

}  // namespace

std::array<uint8_t, 16> PaddedName(std::span<const uint8_t> raw) {
    std::array<uint8_t, 16> name;
    name.fill(kPad);
    std::copy_n(raw.begin(), std::min<size_t>(raw.size(), name.size()), name.begin());
    return name;
}

int BlocksOf(uint64_t bytes) {
    return static_cast<int>(
        std::clamp<uint64_t>((bytes + kBlockDataSize - 1) / kBlockDataSize, 1, 0x7FFFFFFF));
}

void FinishEntry(ContainerEntry& entry, std::span<const uint8_t> file) {
    entry.dataLength = std::min<uint64_t>(entry.dataLength, file.size() - entry.dataOffset);
    if (IsProgram(entry.type) && entry.loadAddressInData && entry.dataLength >= 2)
        entry.loadAddress = Le16(file, entry.dataOffset);
    entry.blocks = BlocksOf(entry.dataLength + (entry.loadAddressInData ? 0 : 2));
}

Container Failed(Container container, ContainerCheck check) {
    container.check = check;
    return container;
}

std::optional<ContainerKind> ContainerKindOf(std::string_view fileName) {
    const std::optional<ImageFormat> format = ImageFormatOf(fileName);
    return format ? FormatInfoOf(*format).container : std::nullopt;
}

Container ReadContainer(ContainerKind kind, std::span<const uint8_t> file,
                        std::string_view fileName) {
    switch (kind) {
        case ContainerKind::T64:
            return ReadT64(file);
        case ContainerKind::Lynx:
            return ReadLynx(file);
        case ContainerKind::P00:
            return ReadP00(file, fileName);
        case ContainerKind::Cvt:
            return ReadConvertFile(file);
        case ContainerKind::Arc:
            return ReadArc(file);
        case ContainerKind::Arkive:
            return ReadArkive(file);
        case ContainerKind::Lbr:
            return ReadLibrary(file);
        case ContainerKind::Prg:
            break;
    }
    return ReadPrg(file, fileName);
}

ContainerFileRead ReadContainerFile(std::span<const uint8_t> file, const ContainerEntry& entry) {
    if (entry.arc)
        return DecodeArcEntry(file, entry, kMaxDecodedFile);
    if (entry.cpm)
        return {ReadCpmFile(*entry.cpm, file), FileDecode::Decoded};
    ContainerFileRead read;
    std::vector<uint8_t>& bytes = read.bytes;
    if (!entry.loadAddressInData && entry.loadAddress) {
        bytes.push_back(static_cast<uint8_t>(*entry.loadAddress & 0xFF));
        bytes.push_back(static_cast<uint8_t>((*entry.loadAddress >> 8) & 0xFF));
    }
    if (entry.dataOffset < file.size()) {
        const size_t length = static_cast<size_t>(
            std::min<uint64_t>(entry.dataLength, file.size() - entry.dataOffset));
        const auto begin = file.begin() + static_cast<std::ptrdiff_t>(entry.dataOffset);
        bytes.insert(bytes.end(), begin, begin + static_cast<std::ptrdiff_t>(length));
    }
    return read;
}

std::vector<uint8_t> ContainerFileBytes(std::span<const uint8_t> file,
                                        const ContainerEntry& entry) {
    return ReadContainerFile(file, entry).bytes;
}

}  // namespace varnello::disk
