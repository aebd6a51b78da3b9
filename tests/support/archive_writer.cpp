#include "support/archive_writer.h"

#include <algorithm>
#include <map>
#include <optional>
#include <queue>
#include <utility>

namespace varnello::test {
namespace {

constexpr size_t kBlock = 254;
constexpr uint8_t kMark = 0xFE;

// Bits filled into each byte from bit 0 upwards, as ARC writes them.
class BitWriter {
  public:
    void Put(uint32_t value, int count) {  // lowest bit first
        for (int i = 0; i < count; ++i)
            PutBit((value >> i) & 1);
    }
    void PutHighFirst(uint32_t value, int count) {
        for (int i = count - 1; i >= 0; --i)
            PutBit((value >> i) & 1);
    }
    std::string bytes() const { return bytes_; }

  private:
    void PutBit(uint32_t bit) {
        if (bits_ % 8 == 0)
            bytes_.push_back('\0');
        if (bit)
            bytes_.back() = static_cast<char>(bytes_.back() | 1 << (bits_ % 8));
        ++bits_;
    }
    std::string bytes_;
    size_t bits_ = 0;
};

uint16_t Checksum(const std::string& bytes) {
    uint16_t sum = 0;
    uint8_t position = 0;
    for (const char c : bytes)
        sum = static_cast<uint16_t>(sum + (static_cast<uint8_t>(c) ^ ++position));
    return sum;
}

std::string PadToBlock(std::string bytes) {
    bytes.resize((bytes.size() + kBlock - 1) / kBlock * kBlock, '\0');
    return bytes;
}

// Huffman code lengths of the byte values in `bytes` (0 for values that do not occur; a lone
// value gets one bit).
std::vector<int> CodeLengths(const std::string& bytes) {
    std::vector<uint64_t> counts(256);
    for (const char c : bytes)
        ++counts[static_cast<uint8_t>(c)];
    using Node = std::pair<uint64_t, std::vector<int>>;  // weight, the values below it
    std::priority_queue<Node, std::vector<Node>, std::greater<>> queue;
    for (int value = 0; value < 256; ++value) {
        if (counts[value] > 0)
            queue.push({counts[value], {value}});
    }
    std::vector<int> lengths(256);
    if (queue.size() == 1)
        lengths[queue.top().second.front()] = 1;
    while (queue.size() > 1) {
        Node a = queue.top();
        queue.pop();
        Node b = queue.top();
        queue.pop();
        for (const int value : a.second)
            ++lengths[value];
        for (const int value : b.second)
            ++lengths[value];
        a.second.insert(a.second.end(), b.second.begin(), b.second.end());
        queue.push({a.first + b.first, a.second});
    }
    return lengths;
}

}  // namespace

std::string ArcPack(const std::string& bytes) {
    std::string out;
    for (size_t i = 0; i < bytes.size();) {
        size_t run = 1;
        while (i + run < bytes.size() && bytes[i + run] == bytes[i] && run < 256)
            ++run;
        if (run >= 4 || static_cast<uint8_t>(bytes[i]) == kMark) {
            out += static_cast<char>(kMark);
            out += static_cast<char>(run & 0xFF);
            out += bytes[i];
        } else {
            out.append(run, bytes[i]);
        }
        i += run;
    }
    return out;
}

std::string ArcSqueeze(const std::string& bytes) {
    const std::vector<int> lengths = CodeLengths(bytes);
    // Canonical codes, each stored bit-reversed so that it is read first bit first.
    std::vector<uint32_t> codes(256);
    uint32_t code = 0;
    for (int length = 1; length <= 24; ++length) {
        for (int value = 0; value < 256; ++value) {
            if (lengths[value] != length)
                continue;
            uint32_t reversed = 0;
            for (int i = 0; i < length; ++i)
                reversed |= ((code >> i) & 1) << (length - 1 - i);
            codes[value] = reversed;
            ++code;
        }
        code <<= 1;
    }
    BitWriter out;
    for (int value = 0; value < 256; ++value) {
        out.Put(static_cast<uint32_t>(lengths[value]), 5);
        out.Put(codes[value], lengths[value]);
    }
    for (const char c : bytes)
        out.Put(codes[static_cast<uint8_t>(c)], lengths[static_cast<uint8_t>(c)]);
    return out.bytes();
}

std::string ArcCrunch(const std::string& bytes) {
    BitWriter out;
    int emitted = 0;
    int width = 9;
    int widthStep = 256;
    int untilWider = 253;
    auto emit = [&](uint32_t code) {
        out.PutHighFirst(code, width);
        // The reader widens its codes after reading the 253rd code after the first, then
        // after 512 and 1024 more.
        if (emitted++ > 0 && width < 12 && --untilWider == 0) {
            widthStep <<= 1;
            ++width;
            untilWider = widthStep;
        }
    };
    std::map<std::pair<uint32_t, uint8_t>, uint32_t> table;
    uint32_t next = 258;
    std::optional<uint32_t> current;
    for (const char c : bytes) {
        const uint8_t byte = static_cast<uint8_t>(c);
        if (!current) {
            current = byte;
            continue;
        }
        const auto found = table.find({*current, byte});
        if (found != table.end()) {
            current = found->second;
            continue;
        }
        emit(*current);
        if (next < 4096)
            table[{*current, byte}] = next++;
        current = byte;
    }
    if (current)
        emit(*current);
    emit(256);
    return out.bytes();
}

std::string ArcEntry(const ArchivedFile& file) {
    std::string coded;
    switch (file.method) {
        case 1:
            coded = static_cast<char>(kMark) + ArcPack(file.bytes);
            break;
        case 2:
            coded = ArcSqueeze(file.bytes);
            break;
        case 3:
            coded = ArcCrunch(ArcPack(file.bytes));
            break;
        case 4:
            coded = ArcSqueeze(ArcPack(file.bytes));
            break;
        default:
            coded = file.bytes;
            break;
    }
    const uint16_t checksum = Checksum(file.bytes);
    const size_t length = file.bytes.size();
    const size_t total = 11 + file.name.size() + 3 + coded.size();
    const size_t blocks = (total + kBlock - 1) / kBlock;
    std::string entry = {2,
                         static_cast<char>(file.method),
                         static_cast<char>(checksum & 0xFF),
                         static_cast<char>(checksum >> 8),
                         static_cast<char>(length & 0xFF),
                         static_cast<char>(length >> 8 & 0xFF),
                         static_cast<char>(length >> 16 & 0xFF),
                         static_cast<char>(blocks & 0xFF),
                         static_cast<char>(blocks >> 8),
                         file.type,
                         static_cast<char>(file.name.size())};
    entry += file.name;
    entry += static_cast<char>(file.recordLength);
    entry += "\x21\x3A";  // a date: 1 September 2009
    return PadToBlock(entry + coded);
}

std::string ArcBytes(const std::vector<ArchivedFile>& files) {
    std::string archive;
    for (const ArchivedFile& file : files)
        archive += ArcEntry(file);
    return archive;
}

std::string SdaBytes(const std::string& archive, int line) {
    // $0801: link, line number, SYS(2063), end of line, end of program.
    std::string loader = {1, 8, 0x0C, 8, static_cast<char>(line), 0, static_cast<char>(0x9E)};
    loader += "(2063)";
    loader += std::string(3, '\0');
    loader.resize(static_cast<size_t>(line - 6) * kBlock, '\xEA');
    return loader + archive;
}

std::string ArkiveBytes(const std::vector<ArchivedFile>& files) {
    std::string directory(1, static_cast<char>(files.size()));
    std::string data;
    for (const ArchivedFile& file : files) {
        const size_t dataBlocks = std::max<size_t>(1, (file.bytes.size() + kBlock - 1) / kBlock);
        const size_t last = file.bytes.size() - (dataBlocks - 1) * kBlock;
        // A REL file's side sectors (each indexing 120 data blocks) follow its data.
        const size_t sideSectors = file.type == 'R' ? (dataBlocks + 119) / 120 : 0;
        const size_t blocks = dataBlocks + sideSectors;
        std::string entry(29, '\0');
        const uint8_t kinds[] = {'D', 'S', 'P', 'U', 'R'};
        entry[0] = static_cast<char>(
            0x80 | (std::find(std::begin(kinds), std::end(kinds), file.type) - std::begin(kinds)));
        entry[1] = static_cast<char>(last + 1);
        std::string name = file.name;
        name.resize(16, '\xA0');
        entry.replace(2, 16, name);
        entry[18] = static_cast<char>(file.recordLength);
        entry[27] = static_cast<char>(blocks & 0xFF);
        entry[28] = static_cast<char>(blocks >> 8);
        directory += entry;
        data += PadToBlock(file.bytes) + std::string(sideSectors * kBlock, '\0');
    }
    return PadToBlock(directory) + data;
}

std::string LibraryBytes(const std::vector<ArchivedFile>& files) {
    std::string library = "DWB " + std::to_string(files.size()) + " \r";
    std::string data;
    for (const ArchivedFile& file : files) {
        library += file.name + "\r" + file.type + "\r " + std::to_string(file.bytes.size()) + " \r";
        data += file.bytes;
    }
    return library + data;
}

}  // namespace varnello::test
