#include "render/disassembler.h"

#include <string_view>

#include "render/opcode_table.h"
#include "render/rom_labels.h"

namespace varnello::render {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

void AppendByteHex(std::string& out, uint8_t value) {
    out += kHexDigits[value >> 4];
    out += kHexDigits[value & 0x0F];
}

// "%04x" of a signed 32-bit value: at least four digits, more when needed.
void AppendAddressHex(std::string& out, int address) {
    const auto value = static_cast<uint32_t>(address);
    int digits = 4;
    while (digits < 8 && (value >> (digits * 4)) != 0) {
        ++digits;
    }
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) {
        out += kHexDigits[(value >> shift) & 0x0F];
    }
}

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

void AppendOperand(std::string& out, AddressMode mode, uint8_t lo, uint8_t hi) {
    switch (mode) {
        case AddressMode::None:
            break;
        case AddressMode::Immediate:
            out += " #$";
            AppendByteHex(out, lo);
            break;
        case AddressMode::ZeroPage:
            out += " $";
            AppendByteHex(out, lo);
            break;
        case AddressMode::ZeroPageX:
            out += " $";
            AppendByteHex(out, lo);
            out += ",x";
            break;
        case AddressMode::ZeroPageY:
            out += " $";
            AppendByteHex(out, lo);
            out += ",y";
            break;
        case AddressMode::Absolute:
        case AddressMode::AbsoluteX:
        case AddressMode::AbsoluteY:
            out += " $";
            AppendByteHex(out, hi);
            AppendByteHex(out, lo);
            if (mode == AddressMode::AbsoluteX) {
                out += ",x";
            } else if (mode == AddressMode::AbsoluteY) {
                out += ",y";
            }
            break;
        case AddressMode::IndirectX:
            out += " ($";
            AppendByteHex(out, lo);
            out += ",x)";
            break;
        case AddressMode::IndirectY:
            out += " ($";
            AppendByteHex(out, lo);
            out += "),y";
            break;
        case AddressMode::Indirect:
            out += " ($";
            AppendByteHex(out, hi);
            AppendByteHex(out, lo);
            out += ')';
            break;
    }
}

}  // namespace

DisassemblyResult DisassemblyText(std::span<const uint8_t> data, int start, int enteredAddress) {
    const int count = static_cast<int>(data.size());
    DisassemblyResult result;
    result.loadAddress = start;
    result.firstAddress = start;
    result.lastAddress = start + count - 1;

    int offset = 0;
    if (enteredAddress != 0 && enteredAddress >= start && enteredAddress <= result.lastAddress) {
        offset = enteredAddress - start;
    } else {
        result.startAddressText = std::to_string(start);
    }

    std::string& out = result.text;
    out.reserve(static_cast<size_t>(count - offset) * 16 + 64);
    // Operand bytes past the end of the data read as 00.
    const auto byteAt = [&](int index) -> uint8_t { return index < count ? data[index] : 0; };

    while (offset < count) {
        const uint8_t opcode = data[offset];
        const OpcodeEntry& entry = OpcodeTable[opcode];
        const uint8_t lo = entry.length >= 2 ? byteAt(offset + 1) : 0;
        const uint8_t hi = entry.length >= 3 ? byteAt(offset + 2) : 0;

        AppendAddressHex(out, start + offset);
        out += ": ";
        AppendByteHex(out, opcode);
        if (entry.length >= 2) {
            out += ' ';
            AppendByteHex(out, lo);
        }
        if (entry.length >= 3) {
            out += ' ';
            AppendByteHex(out, hi);
        }
        // The byte column is ten characters wide: 2, 5 or 8 used.
        out.append(10 - (3 * entry.length - 1), ' ');
        out.append(entry.mnemonic, 3);

        if (IsBranch(opcode)) {
            int target = start + offset + 2 + static_cast<int8_t>(lo);
            if (target < 0) {
                target &= 0xFFFF;
            }
            out += " $";
            AppendAddressHex(out, target);
        } else {
            AppendOperand(out, entry.mode, lo, hi);
            if (HasLabelLookup(entry.mode)) {
                const int value = entry.mode == AddressMode::ZeroPage ? lo : hi * 256 + lo;
                const std::string_view description = FindRomLabel(value);
                if (!description.empty()) {
                    out += value < 0x100 ? "\t\t; " : "\t; ";
                    out += description;
                }
            }
        }
        out += "\r\n";
        offset += entry.length;
    }
    return result;
}

}  // namespace varnello::render
