#include "render/charset.h"

#include <gtest/gtest.h>

namespace varnello::render {
namespace {

struct PetsciiCase {
    uint8_t byte;
    char32_t plain;
    char32_t swapped;
};

TEST(CharsetTest, PetsciiTablesGiveCaseAndSymbols) {
    const PetsciiCase cases[] = {
        {0x41, U'a', U'A'},           {0x5A, U'z', U'Z'},           {0x61, U'A', U'a'},
        {0xC1, U'A', U'a'},           {0xDA, U'Z', U'z'},           {0xA0, U' ', U' '},
        {0xE0, U' ', U' '},           {0x7E, U'.', U'\u03C0'},      {0xDE, U'.', U'\u03C0'},
        {0xFF, U'.', U'\u03C0'},      {0x0D, U'.', U'.'},           {0x5C, U'\u00A3', U'\u00A3'},
        {0x5E, U'\u2191', U'\u2191'}, {0x5F, U'\u2190', U'\u2190'}, {0x60, U'-', U'-'},
        {0xC0, U'-', U'-'},           {0x7D, U'|', U'|'},           {0xDD, U'|', U'|'},
        {0x30, U'0', U'0'},           {0x7B, U'.', U'.'},           {0xDB, U'.', U'.'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.byte);
        EXPECT_EQ(PetsciiChar(c.byte, false), c.plain);
        EXPECT_EQ(PetsciiChar(c.byte, true), c.swapped);
    }
}

TEST(CharsetTest, ScreenCodesIgnoreReverseVideo) {
    const std::pair<uint8_t, char32_t> cases[] = {
        {0x00, U'@'}, {0x01, U'a'}, {0x81, U'a'}, {0x1A, U'z'},      {0x1F, U'\u2190'},
        {0x41, U'A'}, {0x60, U' '}, {0xE0, U' '}, {0x7A, U'\u221A'}, {0x5B, U'.'},
        {0x40, U'-'}, {0x5D, U'|'}, {0x20, U' '}, {0x3F, U'?'},      {0x7F, U'.'},
    };
    for (const auto& [code, expected] : cases) {
        SCOPED_TRACE(code);
        EXPECT_EQ(ScreenCodeChar(code), expected);
    }
}

}  // namespace
}  // namespace varnello::render
