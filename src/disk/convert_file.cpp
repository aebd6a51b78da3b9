#include "disk/convert_file.h"

#include <algorithm>
#include <string_view>

#include "disk/geometry.h"

namespace varnello::disk {

namespace {

// The file is laid out in 254-byte blocks: the directory entry (30 bytes, its links zeroed)
// and the signature, the info block's data, then a sequential file's data, or a record file's
// index block (a pair a record: its blocks and the link sector byte of its last block) and its
// records, each filled to whole blocks but the last.
constexpr size_t kDataAt = size_t{2} * kBlockDataSize;
constexpr size_t kRecordsAt = size_t{3} * kBlockDataSize;

// Places in the 30-byte entry.
constexpr size_t kTypeAt = 0;
constexpr size_t kNameAt = 3;
constexpr size_t kStructureAt = 21;
constexpr size_t kGeosTypeAt = 22;
constexpr size_t kBlockCountAt = 28;
constexpr uint8_t kRecords = 1;

// Writers name the structure in front: "PRG formatted GEOS file V1.0" (record files too, in
// most) or "SEQ formatted GEOS file V1.0".
constexpr size_t kSignatureAt = 30;
constexpr std::string_view kSignatureText = " formatted GEOS file";

bool HasSignature(std::span<const uint8_t> file) {
    const std::span<const uint8_t> kind = file.subspan(kSignatureAt, 3);
    const std::span<const uint8_t> text = file.subspan(kSignatureAt + 3, kSignatureText.size());
    const auto is = [](std::span<const uint8_t> bytes, std::string_view expected) {
        return std::equal(bytes.begin(), bytes.end(), expected.begin(), expected.end());
    };
    return (is(kind, "PRG") || is(kind, "SEQ")) && is(text, kSignatureText);
}

bool IsRecordFile(std::span<const uint8_t> file) {
    return file[kStructureAt] == kRecords;
}

// One record of the table: where it starts, its blocks and how many of their bytes it used.
struct Record {
    size_t number = 0;  // its place in the index, from 0
    size_t at = 0;
    size_t blocks = 0;
    size_t used = 0;
};

// The records the index names, in order; nothing when one lies past the file's end. An index
// pair of 0 blocks is an empty record or the end of the table. A pair keeps only the low byte of
// its record's blocks: the last record, which runs to the file's end, takes the 256s that the
// file's size calls for.
std::optional<std::vector<Record>> RecordsOf(std::span<const uint8_t> file) {
    const std::span<const uint8_t> index = file.subspan(kDataAt, kBlockDataSize);
    std::vector<Record> records;
    size_t at = kRecordsAt;
    for (size_t pair = 0; pair + 1 < index.size(); pair += 2) {
        const size_t blocks = index[pair];
        if (blocks == 0)
            continue;
        if (!records.empty())
            at += records.back().blocks * kBlockDataSize;
        // The last block holds bytes 2 up to its link sector byte.
        const size_t lastUsed = static_cast<size_t>(std::max(index[pair + 1] - 1, 0));
        records.push_back({pair / 2, at, blocks, (blocks - 1) * kBlockDataSize + lastUsed});
    }
    if (records.empty())
        return records;
    Record& last = records.back();
    if (last.at + last.used > file.size())
        return std::nullopt;
    constexpr size_t kLowByteSpan = size_t{256} * kBlockDataSize;
    const size_t beyond = file.size() - (last.at + last.used);
    last.blocks += beyond / kLowByteSpan * 256;
    last.used += beyond / kLowByteSpan * kLowByteSpan;
    return records;
}

Container Refused(ContainerCheck check) {
    Container container;
    container.kind = ContainerKind::Cvt;
    container.check = check;
    return container;
}

}  // namespace

Container ReadConvertFile(std::span<const uint8_t> file) {
    if (file.size() < kDataAt)
        return Refused(ContainerCheck::TooSmall);
    if (!HasSignature(file))
        return Refused(ContainerCheck::BadSignature);
    const bool records = IsRecordFile(file);
    if (records && file.size() < kRecordsAt)
        return Refused(ContainerCheck::TooSmall);
    if (records && !RecordsOf(file))
        return Refused(ContainerCheck::RecordsPastEnd);

    Container container;
    container.kind = ContainerKind::Cvt;
    ContainerEntry entry;
    entry.type = file[kTypeAt];
    std::copy_n(file.begin() + kNameAt, entry.name.size(), entry.name.begin());
    entry.geosType = file[kGeosTypeAt];
    entry.blocks = file[kBlockCountAt] | file[kBlockCountAt + 1] << 8;
    entry.dataOffset = kDataAt;
    entry.dataLength = records ? kBlockDataSize : file.size() - kDataAt;
    // As a disk lists it: the first two bytes of a program's first block.
    const uint8_t type = entry.type;
    if (!records && (type == 0x02 || type == 0x82 || type == 0xC2) && entry.dataLength >= 2)
        entry.loadAddress = file[kDataAt] | file[kDataAt + 1] << 8;
    container.entries.push_back(entry);
    return container;
}

std::optional<std::vector<uint8_t>> ConvertFileRecords(std::span<const uint8_t> file) {
    if (ReadConvertFile(file).check != ContainerCheck::Read || !IsRecordFile(file))
        return std::nullopt;
    const std::optional<std::vector<Record>> records = RecordsOf(file);
    std::vector<uint8_t> bytes;
    for (const Record& record : *records) {
        const auto begin = file.begin() + static_cast<std::ptrdiff_t>(record.at);
        bytes.insert(bytes.end(), begin, begin + static_cast<std::ptrdiff_t>(record.used));
    }
    return bytes;
}

std::optional<GeosFileParts> SplitConvertFile(std::span<const uint8_t> file) {
    if (ReadConvertFile(file).check != ContainerCheck::Read)
        return std::nullopt;
    GeosFileParts parts;
    parts.entry = file.first(kSignatureAt);
    parts.info = file.subspan(kBlockDataSize, kBlockDataSize);
    parts.records = IsRecordFile(file);
    if (!parts.records) {
        parts.data = file.subspan(kDataAt);
        return parts;
    }
    parts.recordList.resize(kBlockDataSize / 2);
    const std::optional<std::vector<Record>> records = RecordsOf(file);
    for (const Record& record : *records)
        parts.recordList[record.number] = file.subspan(record.at, record.used);
    return parts;
}

}  // namespace varnello::disk
