// Fast Assembler sources: eight directives, then the 6502 mnemonics, after the prefix 0x90.
#include "render/basic_dialect_tables.h"

namespace varnello::render {

// clang-format off
const std::string_view FastAssemblerTokens[64] = {
    /* 90 80 */ "byte", "word", "org", "auto", "old", "include", "send", "unsend",
    /* 90 88 */ "bcc", "bcs", "beq", "bmi", "bne", "bpl", "bvc", "bvs",
    /* 90 90 */ "adc", "", "cmp", "eor", "lda", "ora", "sbc", "sta",
    /* 90 98 */ "asl", "dec", "inc", "lsr", "rol", "ror", "stx", "cpx",
    /* 90 A0 */ "cpy", "ldx", "ldy", "sty", "jsr", "jmp", "bit", "brk",
    /* 90 A8 */ "clc", "cld", "cli", "clv", "dex", "dey", "inx", "iny",
    /* 90 B0 */ "nop", "pha", "php", "pla", "plp", "rti", "rts", "sec",
    /* 90 B8 */ "sed", "sei", "tax", "tay", "tsx", "txa", "txs", "tya",
};
// clang-format on

}  // namespace varnello::render
