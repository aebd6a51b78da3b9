#include "render/rom_labels.h"

#include <gtest/gtest.h>

#include <iterator>

namespace varnello::render {
namespace {

TEST(RomLabelsTest, LookupGivesDescriptionText) {
    const std::pair<int, std::string_view> cases[] = {
        {0xFFD2, "print char in .A"},
        {0xD020, "border color"},
        {0x00C5, "last key pressed"},
        {0xE097, "RND (C64)"},
        {0xE094, "RND (VIC)"},
        {0xAB1E, "print string at .AY (C64))"},
        {0xDC08, "tme-of-day clock (0.1 sec)"},
        {0x0006, "storage for .A (C128)"},  // first entry
        {0xFFF0, "plot cursor .XY"},        // last entry
    };
    for (const auto& [address, description] : cases) {
        EXPECT_EQ(FindRomLabel(address), description) << std::hex << address;
    }
}

TEST(RomLabelsTest, UnknownAddressGivesNothing) {
    for (const int address : {0xFFD3, 0x0000, 0x0005, 0xFFFF, 0x10000, 0x1FFD2, -1}) {
        EXPECT_TRUE(FindRomLabel(address).empty()) << std::hex << address;
    }
}

TEST(RomLabelsTest, TableIsStrictlyAscending) {
    // The lookup relies on this order to search.
    for (size_t i = 1; i < std::size(RomLabelTable); ++i) {
        EXPECT_LT(RomLabelTable[i - 1].address, RomLabelTable[i].address) << i;
    }
}

}  // namespace
}  // namespace varnello::render
