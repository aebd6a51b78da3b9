#include "render/disassembler.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "render/hex_format.h"
#include "render/opcode_table.h"
#include "render/rom_labels.h"

namespace varnello::render {

namespace {

// The writers below take and return a plain pointer into a line buffer: held in a local
// variable it stays in a register, where a member pointer would be reloaded after every
// character stored (a char store may alias it).
char* PutText(char* p, std::string_view text) {
    return std::copy(text.begin(), text.end(), p);
}

// Lines are written into a local buffer that is appended to the text in large pieces: the
// view of a large file holds tens of thousands of lines.
class LineBuffer {
  public:
    explicit LineBuffer(std::string& out) : out_(out) {}
    ~LineBuffer() { out_.append(buffer_, static_cast<size_t>(end_ - buffer_)); }

    // Where the next `size` characters go; hand the end of what was written to Commit.
    char* Begin(size_t size) {
        if (static_cast<size_t>(std::end(buffer_) - end_) < size) {
            out_.append(buffer_, static_cast<size_t>(end_ - buffer_));
            end_ = buffer_;
        }
        return end_;
    }
    void Commit(char* end) { end_ = end; }

  private:
    std::string& out_;
    char buffer_[4096];
    char* end_ = buffer_;
};

// The most a line writes before its comment, the fixed-size copies counted whole: address,
// ": ", the template's head, a branch target, the suffix, tabs and the line end.
constexpr size_t kMaxLine = 8 + 2 + 16 + 8 + 4 + 4 + 2;

// Zero-page, absolute and indirect operands name an address worth a comment; indexed
// zero-page, immediate and relative operands do not.
constexpr bool HasLabelLookup(AddressMode mode) {
    switch (mode) {
        case AddressMode::ZeroPage:
        case AddressMode::Absolute:
        case AddressMode::AbsoluteX:
        case AddressMode::AbsoluteY:
        case AddressMode::Indirect:
            return true;
        default:
            return false;
    }
}

// The text around an operand's value in each mode.
struct OperandFrame {
    std::string_view prefix;
    std::string_view suffix;
};

constexpr OperandFrame FrameOf(AddressMode mode) {
    switch (mode) {
        case AddressMode::None:
            return {"", ""};
        case AddressMode::Immediate:
            return {" #$", ""};
        case AddressMode::ZeroPage:
        case AddressMode::Absolute:
        case AddressMode::Relative:
            return {" $", ""};
        case AddressMode::ZeroPageX:
        case AddressMode::AbsoluteX:
            return {" $", ",x"};
        case AddressMode::ZeroPageY:
        case AddressMode::AbsoluteY:
            return {" $", ",y"};
        case AddressMode::IndirectX:
            return {" ($", ",x)"};
        case AddressMode::IndirectY:
            return {" ($", "),y"};
        case AddressMode::Indirect:
            return {" ($", ")"};
    }
    return {"", ""};
}

// What is printed of an operand between its frame.
enum class OperandValue : uint8_t { None, Byte, Word, Branch };

// One opcode's line after "aaaa: ", made once from the opcode table: the opcode byte, room for
// the operand bytes, the padding of the byte column, the mnemonic and the operand's prefix, all
// written with one fixed-size copy; then the value and the suffix.
struct LineTemplate {
    char head[16];
    uint8_t headLength;
    char suffix[4];
    uint8_t suffixLength;
    OperandValue value;
    bool labelled;
};

LineTemplate MakeTemplate(int opcode) {
    const OpcodeEntry& entry = OpcodeTable[opcode];
    LineTemplate t{};
    // The byte column is ten characters wide: 2, 5 or 8 used; operand bytes are filled in later.
    for (char& c : t.head)
        c = ' ';
    t.head[0] = kHexDigits[opcode >> 4];
    t.head[1] = kHexDigits[opcode & 0x0F];
    size_t n = 10;
    for (int i = 0; i < 3; ++i)
        t.head[n++] = entry.mnemonic[i];
    const OperandFrame frame = FrameOf(entry.mode);
    for (const char c : frame.prefix)
        t.head[n++] = c;
    t.headLength = static_cast<uint8_t>(n);
    for (size_t i = 0; i < frame.suffix.size(); ++i)
        t.suffix[i] = frame.suffix[i];
    t.suffixLength = static_cast<uint8_t>(frame.suffix.size());
    t.value = entry.mode == AddressMode::None       ? OperandValue::None
              : entry.mode == AddressMode::Relative ? OperandValue::Branch
              : entry.length == 3                   ? OperandValue::Word
                                                    : OperandValue::Byte;
    t.labelled = HasLabelLookup(entry.mode);
    return t;
}

std::array<LineTemplate, 256> MakeTemplates() {
    std::array<LineTemplate, 256> templates{};
    for (int opcode = 0; opcode < 256; ++opcode)
        templates[opcode] = MakeTemplate(opcode);
    return templates;
}

// OpcodeTable is constant data, ready before this is made.
const std::array<LineTemplate, 256> kLineTemplates = MakeTemplates();

}  // namespace

DisassemblyResult DisassemblyAddresses(int count, int start, int enteredAddress) {
    DisassemblyResult result;
    result.loadAddress = start;
    result.firstAddress = start;
    result.lastAddress = start + count - 1;
    if (enteredAddress == 0 || enteredAddress < start || enteredAddress > result.lastAddress)
        result.startAddressText = std::to_string(start);
    return result;
}

DisassemblyResult DisassemblyText(std::span<const uint8_t> data, int start, int enteredAddress) {
    const int count = static_cast<int>(data.size());
    DisassemblyResult result = DisassemblyAddresses(count, start, enteredAddress);
    // The listing begins at the entered address when it lies within the data.
    int offset = result.startAddressText ? 0 : enteredAddress - start;

    std::string& out = result.text;
    out.reserve(static_cast<size_t>(count - offset) * 16 + 64);
    // Operand bytes past the end of the data read as 00.
    const auto byteAt = [&](int index) -> uint8_t { return index < count ? data[index] : 0; };

    {
        // Appends its last lines to `out` when it goes out of scope.
        LineBuffer lines(out);
        while (offset < count) {
            const uint8_t opcode = data[offset];
            const uint8_t length = OpcodeTable[opcode].length;
            const LineTemplate& t = kLineTemplates[opcode];
            const uint8_t lo = length >= 2 ? byteAt(offset + 1) : 0;
            const uint8_t hi = length >= 3 ? byteAt(offset + 2) : 0;

            char* p = lines.Begin(kMaxLine);
            p = PutText(PutHexAddress(p, start + offset), ": ");
            std::copy_n(t.head, sizeof t.head, p);
            if (length >= 2)
                PutHexByte(p + 3, lo);
            if (length >= 3)
                PutHexByte(p + 6, hi);
            p += t.headLength;
            switch (t.value) {
                case OperandValue::None:
                    break;
                case OperandValue::Byte:
                    p = PutHexByte(p, lo);
                    break;
                case OperandValue::Word:
                    p = PutHexByte(PutHexByte(p, hi), lo);
                    break;
                case OperandValue::Branch: {
                    int target = start + offset + 2 + static_cast<int8_t>(lo);
                    if (target < 0)
                        target &= 0xFFFF;
                    p = PutHexAddress(p, target);
                    break;
                }
            }
            std::copy_n(t.suffix, sizeof t.suffix, p);
            p += t.suffixLength;
            if (t.labelled) {
                const int value = t.value == OperandValue::Byte ? lo : hi * 256 + lo;
                const std::string_view description = FindRomLabel(value);
                if (!description.empty()) {
                    p = PutText(p, value < 0x100 ? "\t\t; " : "\t; ");
                    lines.Commit(p);
                    p = PutText(lines.Begin(description.size() + 2), description);
                }
            }
            p = PutText(p, "\r\n");
            lines.Commit(p);
            offset += length;
        }
    }
    return result;
}

}  // namespace varnello::render
