// Token tables of Turbo Macro Pro saved sources. Only the tokens seen in real sources are
// listed; a token missing here makes the decoder give up rather than guess.
#pragma once

#include <cstdint>
#include <string_view>

#include "render/opcode_table.h"

namespace varnello::render {

struct TmpToken {
    uint8_t code;
    std::string_view text;
};

// Pseudo-ops: the first token of a line that is not a processor instruction.
extern const TmpToken TmpPseudoOps[11];

// Operators inside an expression, written without spaces.
extern const TmpToken TmpOperators[10];

// Undocumented opcodes the assembler accepts, beside the documented ones of OpcodeTable.
struct TmpExtraOpcode {
    uint8_t code;
    std::string_view mnemonic;
    AddressMode mode;
};
extern const TmpExtraOpcode TmpExtraOpcodes[6];

// Names written as {name} for PETSCII control codes inside strings and comments.
extern const TmpToken PetsciiControlNames[38];

}  // namespace varnello::render
