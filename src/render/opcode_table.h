// The NMOS 6502 instruction set: mnemonic, size and addressing mode of every opcode byte.
#pragma once

#include <cstdint>

namespace varnello::render {

// How an instruction's operand bytes are read and printed.
enum class AddressMode : uint8_t {
    None = 0,       // implied and accumulator: no operand text
    Immediate = 1,  // #$lo
    ZeroPage = 2,   // $lo
    ZeroPageX = 3,  // $lo,x
    Absolute = 4,   // $hilo
    AbsoluteX = 5,  // $hilo,x
    AbsoluteY = 6,  // $hilo,y
    IndirectX = 7,  // ($lo,x)
    IndirectY = 8,  // ($lo),y
    ZeroPageY = 9,  // $lo,y
    Indirect = 10,  // ($hilo)
    Relative = 11,  // $target: the branch's own address + 2 + lo as a signed byte
};

struct OpcodeEntry {
    char mnemonic[4];  // three lower-case letters, or "???" for an undefined opcode
    uint8_t length;    // instruction size in bytes, opcode included: 1 to 3
    AddressMode mode;
};

// Indexed by the opcode byte. Undefined opcodes are "???" with length 1 and no operand.
extern const OpcodeEntry OpcodeTable[256];

}  // namespace varnello::render
