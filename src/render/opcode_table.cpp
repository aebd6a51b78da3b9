// The 151 documented opcodes of the NMOS 6502; every other byte value is "???".
// One block of 16 rows per high nibble, one row per low nibble.
#include "render/opcode_table.h"

namespace varnello::render {

// clang-format off
const OpcodeEntry OpcodeTable[256] = {
    // 0x
    {"brk", 1, AddressMode::None},        // 00
    {"ora", 2, AddressMode::IndirectX},   // 01
    {"???", 1, AddressMode::None},        // 02
    {"???", 1, AddressMode::None},        // 03
    {"???", 1, AddressMode::None},        // 04
    {"ora", 2, AddressMode::ZeroPage},    // 05
    {"asl", 2, AddressMode::ZeroPage},    // 06
    {"???", 1, AddressMode::None},        // 07
    {"php", 1, AddressMode::None},        // 08
    {"ora", 2, AddressMode::Immediate},   // 09
    {"asl", 1, AddressMode::None},        // 0A
    {"???", 1, AddressMode::None},        // 0B
    {"???", 1, AddressMode::None},        // 0C
    {"ora", 3, AddressMode::Absolute},    // 0D
    {"asl", 3, AddressMode::Absolute},    // 0E
    {"???", 1, AddressMode::None},        // 0F
    // 1x
    {"bpl", 2, AddressMode::ZeroPage},    // 10  (relative branch)
    {"ora", 2, AddressMode::IndirectY},   // 11
    {"???", 1, AddressMode::None},        // 12
    {"???", 1, AddressMode::None},        // 13
    {"???", 1, AddressMode::None},        // 14
    {"ora", 2, AddressMode::ZeroPageX},   // 15
    {"asl", 2, AddressMode::ZeroPageX},   // 16
    {"???", 1, AddressMode::None},        // 17
    {"clc", 1, AddressMode::None},        // 18
    {"ora", 3, AddressMode::AbsoluteY},   // 19
    {"???", 1, AddressMode::None},        // 1A
    {"???", 1, AddressMode::None},        // 1B
    {"???", 1, AddressMode::None},        // 1C
    {"ora", 3, AddressMode::AbsoluteX},   // 1D
    {"asl", 3, AddressMode::AbsoluteX},   // 1E
    {"???", 1, AddressMode::None},        // 1F
    // 2x
    {"jsr", 3, AddressMode::Absolute},    // 20
    {"and", 2, AddressMode::IndirectX},   // 21
    {"???", 1, AddressMode::None},        // 22
    {"???", 1, AddressMode::None},        // 23
    {"bit", 2, AddressMode::ZeroPage},    // 24
    {"and", 2, AddressMode::ZeroPage},    // 25
    {"rol", 2, AddressMode::ZeroPage},    // 26
    {"???", 1, AddressMode::None},        // 27
    {"plp", 1, AddressMode::None},        // 28
    {"and", 2, AddressMode::Immediate},   // 29
    {"rol", 1, AddressMode::None},        // 2A
    {"???", 1, AddressMode::None},        // 2B
    {"bit", 3, AddressMode::Absolute},    // 2C
    {"and", 3, AddressMode::Absolute},    // 2D
    {"rol", 3, AddressMode::Absolute},    // 2E
    {"???", 1, AddressMode::None},        // 2F
    // 3x
    {"bmi", 2, AddressMode::ZeroPage},    // 30  (relative branch)
    {"and", 2, AddressMode::IndirectY},   // 31
    {"???", 1, AddressMode::None},        // 32
    {"???", 1, AddressMode::None},        // 33
    {"???", 1, AddressMode::None},        // 34
    {"and", 2, AddressMode::ZeroPageX},   // 35
    {"rol", 2, AddressMode::ZeroPageX},   // 36
    {"???", 1, AddressMode::None},        // 37
    {"sec", 1, AddressMode::None},        // 38
    {"and", 3, AddressMode::AbsoluteY},   // 39
    {"???", 1, AddressMode::None},        // 3A
    {"???", 1, AddressMode::None},        // 3B
    {"???", 1, AddressMode::None},        // 3C
    {"and", 3, AddressMode::AbsoluteX},   // 3D
    {"rol", 3, AddressMode::AbsoluteX},   // 3E
    {"???", 1, AddressMode::None},        // 3F
    // 4x
    {"rti", 1, AddressMode::None},        // 40
    {"eor", 2, AddressMode::IndirectX},   // 41
    {"???", 1, AddressMode::None},        // 42
    {"???", 1, AddressMode::None},        // 43
    {"???", 1, AddressMode::None},        // 44
    {"eor", 2, AddressMode::ZeroPage},    // 45
    {"lsr", 2, AddressMode::ZeroPage},    // 46
    {"???", 1, AddressMode::None},        // 47
    {"pha", 1, AddressMode::None},        // 48
    {"eor", 2, AddressMode::Immediate},   // 49
    {"lsr", 1, AddressMode::None},        // 4A
    {"???", 1, AddressMode::None},        // 4B
    {"jmp", 3, AddressMode::Absolute},    // 4C
    {"eor", 3, AddressMode::Absolute},    // 4D
    {"lsr", 3, AddressMode::Absolute},    // 4E
    {"???", 1, AddressMode::None},        // 4F
    // 5x
    {"bvc", 2, AddressMode::ZeroPage},    // 50  (relative branch)
    {"eor", 2, AddressMode::IndirectY},   // 51
    {"???", 1, AddressMode::None},        // 52
    {"???", 1, AddressMode::None},        // 53
    {"???", 1, AddressMode::None},        // 54
    {"eor", 2, AddressMode::ZeroPageX},   // 55
    {"lsr", 2, AddressMode::ZeroPageX},   // 56
    {"???", 1, AddressMode::None},        // 57
    {"cli", 1, AddressMode::None},        // 58
    {"eor", 3, AddressMode::AbsoluteY},   // 59
    {"???", 1, AddressMode::None},        // 5A
    {"???", 1, AddressMode::None},        // 5B
    {"???", 1, AddressMode::None},        // 5C
    {"eor", 3, AddressMode::AbsoluteX},   // 5D
    {"lsr", 3, AddressMode::AbsoluteX},   // 5E
    {"???", 1, AddressMode::None},        // 5F
    // 6x
    {"rts", 1, AddressMode::None},        // 60
    {"adc", 2, AddressMode::IndirectX},   // 61
    {"???", 1, AddressMode::None},        // 62
    {"???", 1, AddressMode::None},        // 63
    {"???", 1, AddressMode::None},        // 64
    {"adc", 2, AddressMode::ZeroPage},    // 65
    {"ror", 2, AddressMode::ZeroPage},    // 66
    {"???", 1, AddressMode::None},        // 67
    {"pla", 1, AddressMode::None},        // 68
    {"adc", 2, AddressMode::Immediate},   // 69
    {"ror", 1, AddressMode::None},        // 6A
    {"???", 1, AddressMode::None},        // 6B
    {"jmp", 3, AddressMode::Indirect},    // 6C
    {"adc", 3, AddressMode::Absolute},    // 6D
    {"ror", 3, AddressMode::Absolute},    // 6E
    {"???", 1, AddressMode::None},        // 6F
    // 7x
    {"bvs", 2, AddressMode::ZeroPage},    // 70  (relative branch)
    {"adc", 2, AddressMode::IndirectY},   // 71
    {"???", 1, AddressMode::None},        // 72
    {"???", 1, AddressMode::None},        // 73
    {"???", 1, AddressMode::None},        // 74
    {"adc", 2, AddressMode::ZeroPageX},   // 75
    {"ror", 2, AddressMode::ZeroPageX},   // 76
    {"???", 1, AddressMode::None},        // 77
    {"sei", 1, AddressMode::None},        // 78
    {"adc", 3, AddressMode::AbsoluteY},   // 79
    {"???", 1, AddressMode::None},        // 7A
    {"???", 1, AddressMode::None},        // 7B
    {"???", 1, AddressMode::None},        // 7C
    {"adc", 3, AddressMode::AbsoluteX},   // 7D
    {"ror", 3, AddressMode::AbsoluteX},   // 7E
    {"???", 1, AddressMode::None},        // 7F
    // 8x
    {"???", 1, AddressMode::None},        // 80
    {"sta", 2, AddressMode::IndirectX},   // 81
    {"???", 1, AddressMode::None},        // 82
    {"???", 1, AddressMode::None},        // 83
    {"sty", 2, AddressMode::ZeroPage},    // 84
    {"sta", 2, AddressMode::ZeroPage},    // 85
    {"stx", 2, AddressMode::ZeroPage},    // 86
    {"???", 1, AddressMode::None},        // 87
    {"dey", 1, AddressMode::None},        // 88
    {"???", 1, AddressMode::None},        // 89
    {"txa", 1, AddressMode::None},        // 8A
    {"???", 1, AddressMode::None},        // 8B
    {"sty", 3, AddressMode::Absolute},    // 8C
    {"sta", 3, AddressMode::Absolute},    // 8D
    {"stx", 3, AddressMode::Absolute},    // 8E
    {"???", 1, AddressMode::None},        // 8F
    // 9x
    {"bcc", 2, AddressMode::ZeroPage},    // 90  (relative branch)
    {"sta", 2, AddressMode::IndirectY},   // 91
    {"???", 1, AddressMode::None},        // 92
    {"???", 1, AddressMode::None},        // 93
    {"sty", 2, AddressMode::ZeroPageX},   // 94
    {"sta", 2, AddressMode::ZeroPageX},   // 95
    {"stx", 2, AddressMode::ZeroPageY},   // 96
    {"???", 1, AddressMode::None},        // 97
    {"tya", 1, AddressMode::None},        // 98
    {"sta", 3, AddressMode::AbsoluteY},   // 99
    {"txs", 1, AddressMode::None},        // 9A
    {"???", 1, AddressMode::None},        // 9B
    {"???", 1, AddressMode::None},        // 9C
    {"sta", 3, AddressMode::AbsoluteX},   // 9D
    {"???", 1, AddressMode::None},        // 9E
    {"???", 1, AddressMode::None},        // 9F
    // Ax
    {"ldy", 2, AddressMode::Immediate},   // A0
    {"lda", 2, AddressMode::IndirectX},   // A1
    {"ldx", 2, AddressMode::Immediate},   // A2
    {"???", 1, AddressMode::None},        // A3
    {"ldy", 2, AddressMode::ZeroPage},    // A4
    {"lda", 2, AddressMode::ZeroPage},    // A5
    {"ldx", 2, AddressMode::ZeroPage},    // A6
    {"???", 1, AddressMode::None},        // A7
    {"tay", 1, AddressMode::None},        // A8
    {"lda", 2, AddressMode::Immediate},   // A9
    {"tax", 1, AddressMode::None},        // AA
    {"???", 1, AddressMode::None},        // AB
    {"ldy", 3, AddressMode::Absolute},    // AC
    {"lda", 3, AddressMode::Absolute},    // AD
    {"ldx", 3, AddressMode::Absolute},    // AE
    {"???", 1, AddressMode::None},        // AF
    // Bx
    {"bcs", 2, AddressMode::ZeroPage},    // B0  (relative branch)
    {"lda", 2, AddressMode::IndirectY},   // B1
    {"???", 1, AddressMode::None},        // B2
    {"???", 1, AddressMode::None},        // B3
    {"ldy", 2, AddressMode::ZeroPageX},   // B4
    {"lda", 2, AddressMode::ZeroPageX},   // B5
    {"ldx", 2, AddressMode::ZeroPageY},   // B6
    {"???", 1, AddressMode::None},        // B7
    {"clv", 1, AddressMode::None},        // B8
    {"lda", 3, AddressMode::AbsoluteY},   // B9
    {"tsx", 1, AddressMode::None},        // BA
    {"???", 1, AddressMode::None},        // BB
    {"ldy", 3, AddressMode::AbsoluteX},   // BC
    {"lda", 3, AddressMode::AbsoluteX},   // BD
    {"ldx", 3, AddressMode::AbsoluteY},   // BE
    {"???", 1, AddressMode::None},        // BF
    // Cx
    {"cpy", 2, AddressMode::Immediate},   // C0
    {"cmp", 2, AddressMode::IndirectX},   // C1
    {"???", 1, AddressMode::None},        // C2
    {"???", 1, AddressMode::None},        // C3
    {"cpy", 2, AddressMode::ZeroPage},    // C4
    {"cmp", 2, AddressMode::ZeroPage},    // C5
    {"dec", 2, AddressMode::ZeroPage},    // C6
    {"???", 1, AddressMode::None},        // C7
    {"iny", 1, AddressMode::None},        // C8
    {"cmp", 2, AddressMode::Immediate},   // C9
    {"dex", 1, AddressMode::None},        // CA
    {"???", 1, AddressMode::None},        // CB
    {"cpy", 3, AddressMode::Absolute},    // CC
    {"cmp", 3, AddressMode::Absolute},    // CD
    {"dec", 3, AddressMode::Absolute},    // CE
    {"???", 1, AddressMode::None},        // CF
    // Dx
    {"bne", 2, AddressMode::ZeroPage},    // D0  (relative branch)
    {"cmp", 2, AddressMode::IndirectY},   // D1
    {"???", 1, AddressMode::None},        // D2
    {"???", 1, AddressMode::None},        // D3
    {"???", 1, AddressMode::None},        // D4
    {"cmp", 2, AddressMode::ZeroPageX},   // D5
    {"dec", 2, AddressMode::ZeroPageX},   // D6
    {"???", 1, AddressMode::None},        // D7
    {"cld", 1, AddressMode::None},        // D8
    {"cmp", 3, AddressMode::AbsoluteY},   // D9
    {"???", 1, AddressMode::None},        // DA
    {"???", 1, AddressMode::None},        // DB
    {"???", 1, AddressMode::None},        // DC
    {"cmp", 3, AddressMode::AbsoluteX},   // DD
    {"dec", 3, AddressMode::AbsoluteX},   // DE
    {"???", 1, AddressMode::None},        // DF
    // Ex
    {"cpx", 2, AddressMode::Immediate},   // E0
    {"sbc", 2, AddressMode::IndirectX},   // E1
    {"???", 1, AddressMode::None},        // E2
    {"???", 1, AddressMode::None},        // E3
    {"cpx", 2, AddressMode::ZeroPage},    // E4
    {"sbc", 2, AddressMode::ZeroPage},    // E5
    {"inc", 2, AddressMode::ZeroPage},    // E6
    {"???", 1, AddressMode::None},        // E7
    {"inx", 1, AddressMode::None},        // E8
    {"sbc", 2, AddressMode::Immediate},   // E9
    {"nop", 1, AddressMode::None},        // EA
    {"???", 1, AddressMode::None},        // EB
    {"cpx", 3, AddressMode::Absolute},    // EC
    {"sbc", 3, AddressMode::Absolute},    // ED
    {"inc", 3, AddressMode::Absolute},    // EE
    {"???", 1, AddressMode::None},        // EF
    // Fx
    {"beq", 2, AddressMode::ZeroPage},    // F0  (relative branch)
    {"sbc", 2, AddressMode::IndirectY},   // F1
    {"???", 1, AddressMode::None},        // F2
    {"???", 1, AddressMode::None},        // F3
    {"???", 1, AddressMode::None},        // F4
    {"sbc", 2, AddressMode::ZeroPageX},   // F5
    {"inc", 2, AddressMode::ZeroPageX},   // F6
    {"???", 1, AddressMode::None},        // F7
    {"sed", 1, AddressMode::None},        // F8
    {"sbc", 3, AddressMode::AbsoluteY},   // F9
    {"???", 1, AddressMode::None},        // FA
    {"???", 1, AddressMode::None},        // FB
    {"???", 1, AddressMode::None},        // FC
    {"sbc", 3, AddressMode::AbsoluteX},   // FD
    {"inc", 3, AddressMode::AbsoluteX},   // FE
    {"???", 1, AddressMode::None},        // FF
};
// clang-format on

}  // namespace varnello::render
