#include "render/disassembler.h"

#include <algorithm>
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

// The longest line without its comment: address, bytes, mnemonic, operand, tabs, line end.
constexpr size_t kMaxLine = 8 + 2 + 10 + 3 + 12 + 4 + 2;

// bpl, bmi, bvc, bvs, bcc, bcs, bne, beq: opcodes x0 with an odd high nibble.
bool IsBranch(uint8_t opcode) {
    return (opcode & 0x1F) == 0x10;
}

// Zero-page, absolute and indirect operands name an address worth a comment; indexed
// zero-page and immediate operands do not.
bool HasLabelLookup(AddressMode mode) {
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

char* PutOperand(char* p, AddressMode mode, uint8_t lo, uint8_t hi) {
    switch (mode) {
        case AddressMode::None:
            return p;
        case AddressMode::Immediate:
            return PutHexByte(PutText(p, " #$"), lo);
        case AddressMode::ZeroPage:
            return PutHexByte(PutText(p, " $"), lo);
        case AddressMode::ZeroPageX:
            return PutText(PutHexByte(PutText(p, " $"), lo), ",x");
        case AddressMode::ZeroPageY:
            return PutText(PutHexByte(PutText(p, " $"), lo), ",y");
        case AddressMode::Absolute:
            return PutHexByte(PutHexByte(PutText(p, " $"), hi), lo);
        case AddressMode::AbsoluteX:
            return PutText(PutHexByte(PutHexByte(PutText(p, " $"), hi), lo), ",x");
        case AddressMode::AbsoluteY:
            return PutText(PutHexByte(PutHexByte(PutText(p, " $"), hi), lo), ",y");
        case AddressMode::IndirectX:
            return PutText(PutHexByte(PutText(p, " ($"), lo), ",x)");
        case AddressMode::IndirectY:
            return PutText(PutHexByte(PutText(p, " ($"), lo), "),y");
        case AddressMode::Indirect:
            return PutText(PutHexByte(PutHexByte(PutText(p, " ($"), hi), lo), ")");
    }
    return p;
}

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
            const OpcodeEntry& entry = OpcodeTable[opcode];
            const uint8_t lo = entry.length >= 2 ? byteAt(offset + 1) : 0;
            const uint8_t hi = entry.length >= 3 ? byteAt(offset + 2) : 0;

            char* p = lines.Begin(kMaxLine);
            p = PutText(PutHexAddress(p, start + offset), ": ");
            p = PutHexByte(p, opcode);
            if (entry.length >= 2) {
                *p++ = ' ';
                p = PutHexByte(p, lo);
            }
            if (entry.length >= 3) {
                *p++ = ' ';
                p = PutHexByte(p, hi);
            }
            // The byte column is ten characters wide: 2, 5 or 8 used.
            p = std::fill_n(p, 10 - (3 * entry.length - 1), ' ');
            p = PutText(p, std::string_view(entry.mnemonic, 3));

            if (IsBranch(opcode)) {
                int target = start + offset + 2 + static_cast<int8_t>(lo);
                if (target < 0) {
                    target &= 0xFFFF;
                }
                p = PutHexAddress(PutText(p, " $"), target);
            } else {
                p = PutOperand(p, entry.mode, lo, hi);
                if (HasLabelLookup(entry.mode)) {
                    const int value = entry.mode == AddressMode::ZeroPage ? lo : hi * 256 + lo;
                    const std::string_view description = FindRomLabel(value);
                    if (!description.empty()) {
                        p = PutText(p, value < 0x100 ? "\t\t; " : "\t; ");
                        lines.Commit(p);
                        p = PutText(lines.Begin(description.size() + 2), description);
                    }
                }
            }
            p = PutText(p, "\r\n");
            lines.Commit(p);
            offset += entry.length;
        }
    }
    return result;
}

}  // namespace varnello::render
