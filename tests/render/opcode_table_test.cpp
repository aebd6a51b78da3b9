#include "render/opcode_table.h"

#include <gtest/gtest.h>

#include <string_view>

namespace varnello::render {
namespace {

int LengthOfMode(AddressMode mode) {
    switch (mode) {
        case AddressMode::None:
            return 1;
        case AddressMode::Absolute:
        case AddressMode::AbsoluteX:
        case AddressMode::AbsoluteY:
        case AddressMode::Indirect:
            return 3;
        default:
            return 2;
    }
}

TEST(OpcodeTableTest, LengthsAgreeWithModes) {
    for (int opcode = 0; opcode < 256; ++opcode) {
        const OpcodeEntry& entry = OpcodeTable[opcode];
        EXPECT_EQ(entry.length, LengthOfMode(entry.mode)) << std::hex << opcode;
        EXPECT_EQ(std::string_view(entry.mnemonic).size(), 3u) << std::hex << opcode;
    }
}

TEST(OpcodeTableTest, UndefinedOpcodesAreSingleBytes) {
    int defined = 0;
    for (int opcode = 0; opcode < 256; ++opcode) {
        const OpcodeEntry& entry = OpcodeTable[opcode];
        if (std::string_view(entry.mnemonic) == "???") {
            EXPECT_EQ(entry.length, 1) << std::hex << opcode;
            EXPECT_EQ(entry.mode, AddressMode::None) << std::hex << opcode;
        } else {
            ++defined;
        }
    }
    EXPECT_EQ(defined, 151);  // the documented NMOS 6502 instruction set
}

}  // namespace
}  // namespace varnello::render
