#include "render/text_views.h"

#include <gtest/gtest.h>

#include <vector>

namespace varnello::render {
namespace {

TEST(TextViewsTest, NoDataGivesEmptyText) {
    EXPECT_EQ(ScreenCodeText({}), "");
    EXPECT_EQ(PetsciiText({}, false), "");
}

TEST(TextViewsTest, ScreenCodeLeftArrowBreaksTheLine) {
    const struct {
        std::vector<uint8_t> data;
        std::string expected;
    } cases[] = {
        {{0x08, 0x09, 0x1F, 0x20, 0x01}, "hi\r\n a"},
        // Only the plain code 1F ends a line; its reverse-video form shows the arrow.
        {{0x9F, 0x81, 0xE0, 0x7A}, "\u2190a \u221A"},
        {{0x1F, 0x1F}, "\r\n\r\n"},
        {{0x00, 0x41, 0x5B}, "@A."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ScreenCodeText(c.data), c.expected);
    }
}

TEST(TextViewsTest, PetsciiTabsAndLineBreaks) {
    const struct {
        std::vector<uint8_t> data;
        bool swapped;
        std::string expected;
    } cases[] = {
        {{0x48, 0x49, 0x0D, 0x09, 0xC1, 0x8D}, false, "hi\r\n\tA\r\n"},
        {{0x48, 0x49, 0x0D, 0x09, 0xC1, 0x8D}, true, "HI\r\n\ta\r\n"},
        // Control codes and graphics are kept as full stops, never dropped.
        {{0x00, 0x0A, 0x93, 0x1F, 0x41}, false, "....a"},
        {{0x5C, 0x7E}, true, "\u00A3\u03C0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PetsciiText(c.data, c.swapped), c.expected);
    }
}

}  // namespace
}  // namespace varnello::render
