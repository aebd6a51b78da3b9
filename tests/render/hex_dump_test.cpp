#include "render/hex_dump.h"

#include <gtest/gtest.h>

#include <vector>

namespace varnello::render {
namespace {

const std::string kHeader =
    "Offset Bytes                  | PETSCII  | ScrCode\r\n"
    "------------------------------+----------+---------\r\n";

TEST(HexDumpTest, NoDataGivesHeaderAndOffsetPrefix) {
    EXPECT_EQ(HexDumpText({}, 0x0801, false), kHeader + "0801: ");
}

TEST(HexDumpTest, FullLineEndsWithNextOffsetPrefix) {
    const std::vector<uint8_t> data = {0x41, 0x42, 0x43, 0x0D, 0x20, 0x31, 0x61, 0x1F};
    const std::string text = HexDumpText(data, 0x0801, false);
    // 0D is a full stop in the PETSCII column; 1F is the left arrow in the screen-code column.
    const std::string expectedLine = "0801: 41 42 43 0d 20 31 61 1f | abc. 1A. | ABCm 1.\u2190\r\n";
    EXPECT_EQ(text, kHeader + expectedLine + "0809: ");
}

TEST(HexDumpTest, PartialLastLineIsPaddedWithoutLineBreak) {
    const std::vector<uint8_t> data = {0x01, 0x02, 0x03};
    EXPECT_EQ(HexDumpText(data, 0xC000, false),
              kHeader + "c000: 01 02 03                | ...      | abc");
}

TEST(HexDumpTest, PaddingCountsCharactersNotUtf8Bytes) {
    // Pound, up arrow and left arrow are multi-byte in UTF-8 but one column each.
    const std::vector<uint8_t> data = {0x5C, 0x5E, 0x5F};
    EXPECT_EQ(HexDumpText(data, 0, false),
              kHeader + "0000: 5c 5e 5f                | \u00A3\u2191\u2190      | ...");
}

TEST(HexDumpTest, LinesAreFiftyThreeCharactersWithLineBreak) {
    std::vector<uint8_t> data(20);
    for (size_t i = 0; i < data.size(); ++i) {
        data[i] = static_cast<uint8_t>(0x30 + i);  // ASCII digits and punctuation only
    }
    const std::string text = HexDumpText(data, 0x1000, false);
    const std::string body = text.substr(kHeader.size());
    EXPECT_EQ(body.find("\r\n"), 51u);
    EXPECT_EQ(body.substr(53, 6), "1008: ");
    EXPECT_EQ(body.substr(106, 6), "1010: ");
    // The bars of the partial last line stand where those of the full lines do.
    EXPECT_EQ(body.find('|', 106) - 106, body.find('|'));
    EXPECT_EQ(body.find('|', 106 + 31) - 106, body.find('|', 31));
}

TEST(HexDumpTest, OffsetsAreNotWrappedAt16Bits) {
    const std::vector<uint8_t> data(9, 0x0A);
    const std::string text = HexDumpText(data, 0xFFF8, false);
    EXPECT_NE(text.find("\r\nfff8: 0a"), std::string::npos);
    EXPECT_NE(text.find("\r\n10000: 0a" + std::string(22, ' ') + "| .        | j"),
              std::string::npos);
}

TEST(HexDumpTest, SwappedPetsciiChangesOnlyThePetsciiColumn) {
    const std::vector<uint8_t> data = {0x41, 0x61, 0xC1, 0x7E};
    EXPECT_EQ(HexDumpText(data, 0, false),
              kHeader + "0000: 41 61 c1 7e             | aAA.     | A.A.");
    EXPECT_EQ(HexDumpText(data, 0, true),
              kHeader + "0000: 41 61 c1 7e             | Aaa\u03C0     | A.A.");
}

}  // namespace
}  // namespace varnello::render
