#include "render/disassembler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <vector>

#include "platform/text.h"
#include "render/opcode_table.h"

namespace varnello::render {
namespace {

using platform::Format;

std::string Listing(const std::vector<uint8_t>& data, int start) {
    return DisassemblyText(data, start, 0).text;
}

TEST(DisassemblerTest, LineFormatOperandsAndComments) {
    const struct {
        std::vector<uint8_t> bytes;
        int start;
        std::string expected;
    } cases[] = {
        {{0xEA}, 0x1000, "1000: ea        nop\r\n"},
        {{0x02, 0xEA}, 0x1000, "1000: 02        ???\r\n1001: ea        nop\r\n"},
        {{0x0A}, 0x1000, "1000: 0a        asl\r\n"},
        {{0x20, 0xD2, 0xFF}, 0x0810, "0810: 20 d2 ff  jsr $ffd2\t; print char in .A\r\n"},
        {{0xA5, 0xC5}, 0x0813, "0813: a5 c5     lda $c5\t\t; last key pressed\r\n"},
        {{0x96, 0x10}, 0x2000, "2000: 96 10     stx $10,y\r\n"},
        {{0xB6, 0x10}, 0x2000, "2000: b6 10     ldx $10,y\r\n"},
        {{0x6C, 0x34, 0x12}, 0x2000, "2000: 6c 34 12  jmp ($1234)\r\n"},
        {{0x6C, 0x20, 0xD0}, 0x2000, "2000: 6c 20 d0  jmp ($d020)\t; border color\r\n"},
        {{0x8D, 0x20, 0xD0}, 0x2000, "2000: 8d 20 d0  sta $d020\t; border color\r\n"},
        {{0x85, 0x2B}, 0x2000, "2000: 85 2b     sta $2b\t\t; start of BASIC low byte\r\n"},
        // An absolute operand below 100 gets the two tabs of a zero-page one.
        {{0xAD, 0x2B, 0x00}, 0x2000, "2000: ad 2b 00  lda $002b\t\t; start of BASIC low byte\r\n"},
        {{0xBD, 0x20, 0xD0}, 0x2000, "2000: bd 20 d0  lda $d020,x\t; border color\r\n"},
        {{0xB9, 0x00, 0xD4}, 0x2000, "2000: b9 00 d4  lda $d400,y\t; voice 1 freq low-byte\r\n"},
        {{0xAD, 0x1E, 0xAB}, 0x2000, "2000: ad 1e ab  lda $ab1e\t; print string at .AY (C64))\r\n"},
        // Indexed zero page, indirect zero page and immediates are never looked up.
        {{0xB5, 0x2B}, 0x2000, "2000: b5 2b     lda $2b,x\r\n"},
        {{0xA9, 0x2B}, 0x2000, "2000: a9 2b     lda #$2b\r\n"},
        {{0xA1, 0x2B}, 0x2000, "2000: a1 2b     lda ($2b,x)\r\n"},
        {{0xB1, 0x2B}, 0x2000, "2000: b1 2b     lda ($2b),y\r\n"},
        {{0xAD, 0xD3, 0xFF}, 0x2000, "2000: ad d3 ff  lda $ffd3\r\n"},
        // Branches print their target, which is never looked up.
        {{0xD0, 0xFE}, 0x0900, "0900: d0 fe     bne $0900\r\n"},
        {{0xD0, 0x80}, 0x0900, "0900: d0 80     bne $0882\r\n"},
        {{0xD0, 0x7F}, 0x0900, "0900: d0 7f     bne $0981\r\n"},
        {{0xF0, 0x00}, 0xFFD0, "ffd0: f0 00     beq $ffd2\r\n"},
        // Addresses and targets are not wrapped at 16 bits, except a target below 0.
        {{0xEA, 0x10, 0x00}, 0xFFFF, "ffff: ea        nop\r\n10000: 10 00     bpl $10002\r\n"},
        {{0x30, 0x80}, 0x0000, "0000: 30 80     bmi $ff82\r\n"},
        // A cut-off last instruction keeps its length; the missing bytes read as 00.
        {{0xAD, 0xC5}, 0x2000, "2000: ad c5 00  lda $00c5\t\t; last key pressed\r\n"},
        {{0x20}, 0x2000, "2000: 20 00 00  jsr $0000\r\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Listing(c.bytes, c.start), c.expected);
    }
}

TEST(DisassemblerTest, EveryBranchOpcodeGivesATarget) {
    for (const uint8_t opcode : {0x10, 0x30, 0x50, 0x70, 0x90, 0xB0, 0xD0, 0xF0}) {
        const std::string text = Listing({opcode, 0x02}, 0x1000);
        EXPECT_TRUE(text.ends_with(" $1004\r\n")) << text;
    }
}

TEST(DisassemblerTest, EveryOpcodeCutOffByTheEndGivesOneFullLengthLine) {
    for (int opcode = 0; opcode < 256; ++opcode) {
        const std::vector<uint8_t> data = {static_cast<uint8_t>(opcode)};
        const std::string text = Listing(data, 0x1000);
        const size_t length = OpcodeTable[opcode].length;
        const std::string bytes =
            Format("%02x", opcode) + (length > 1 ? " 00" : "") + (length > 2 ? " 00" : "");
        EXPECT_EQ(text.substr(6, bytes.size()), bytes) << text;
        EXPECT_EQ(text.find("\r\n"), text.size() - 2) << text;
    }
}

TEST(DisassemblerTest, ListingFromFirstByteRewritesStartAddressBox) {
    const std::vector<uint8_t> data = {0xA9, 0x00, 0x60};
    const DisassemblyResult r = DisassemblyText(data, 0x0801, 0);
    EXPECT_EQ(r.text, "0801: a9 00     lda #$00\r\n0803: 60        rts\r\n");
    EXPECT_EQ(r.loadAddress, 0x0801);
    EXPECT_EQ(r.firstAddress, 0x0801);
    EXPECT_EQ(r.lastAddress, 0x0803);
    EXPECT_EQ(r.startAddressText, "2049");
}

TEST(DisassemblerTest, EnteredAddressInsideDataStartsThereAndKeepsBox) {
    std::vector<uint8_t> data(0x20, 0xEA);
    const DisassemblyResult r = DisassemblyText(data, 0x0801, 0x0813);
    EXPECT_EQ(r.text.substr(0, 6), "0813: ");
    EXPECT_EQ(r.text.size(), 14u * 21u);  // 0813 to 0820, one nop line each
    EXPECT_FALSE(r.startAddressText.has_value());
    // The range still covers the whole file.
    EXPECT_EQ(r.firstAddress, 0x0801);
    EXPECT_EQ(r.lastAddress, 0x0820);

    const DisassemblyResult last = DisassemblyText(data, 0x0801, 0x0820);
    EXPECT_EQ(last.text, "0820: ea        nop\r\n");
    EXPECT_FALSE(last.startAddressText.has_value());
}

TEST(DisassemblerTest, EnteredAddressOutsideDataStartsAtFirstByte) {
    const std::vector<uint8_t> data = {0xEA, 0xEA};
    for (const int entered : {0x0800, 0x0803, -1}) {
        const DisassemblyResult r = DisassemblyText(data, 0x0801, entered);
        EXPECT_EQ(r.text, "0801: ea        nop\r\n0802: ea        nop\r\n");
        EXPECT_EQ(r.startAddressText, "2049");
    }
}

TEST(DisassemblerTest, NoDataGivesEmptyListingAndEmptyRange) {
    const DisassemblyResult r = DisassemblyText({}, 0x0801, 0x0801);
    EXPECT_EQ(r.text, "");
    EXPECT_EQ(r.firstAddress, 0x0801);
    EXPECT_LT(r.lastAddress, r.firstAddress);
    EXPECT_EQ(r.startAddressText, "2049");
}

TEST(DisassemblerTest, LongListingEqualsItsLinesRenderedOneByOne) {
    // Lines of every width, with and without comments, so that long comments meet the ends
    // of the internal line buffer at many positions.
    const std::vector<uint8_t> pattern = {
        0x8D, 0x03, 0xD4,  // sta $d403  ; the longest description
        0x20, 0xD2, 0xFF,  // jsr $ffd2  ; one tab
        0xA5, 0xC5,        // lda $c5    ; two tabs
        0xEA,              // nop
        0x02,              // ???
        0xD0, 0xFE,        // bne to itself
        0xBD, 0x08, 0xDC,  // lda $dc08,x
        0xB5, 0x2B,        // lda $2b,x  (no comment)
    };
    std::vector<uint8_t> data;
    while (data.size() < 40000) {
        data.insert(data.end(), pattern.begin(), pattern.end());
    }
    data.resize(data.size() - 1);  // the last instruction is cut off
    const int start = 0xC000;

    std::string expected;
    const std::span<const uint8_t> bytes(data);
    for (size_t offset = 0; offset < data.size();) {
        const size_t length = OpcodeTable[data[offset]].length;
        const auto one = bytes.subspan(offset, std::min(length, data.size() - offset));
        expected += DisassemblyText(one, start + static_cast<int>(offset), 0).text;
        offset += length;
    }
    // Report the first difference only: the texts are about 700 KB long.
    const std::string text = Listing(data, start);
    const size_t at = static_cast<size_t>(
        std::mismatch(text.begin(), text.end(), expected.begin(), expected.end()).first -
        text.begin());
    EXPECT_EQ(text.size(), expected.size());
    EXPECT_EQ(text.substr(at, 80), expected.substr(at, 80)) << "first difference at " << at;
}

TEST(DisassemblerTest, LongFileShowsFiveDigitAddresses) {
    const std::vector<uint8_t> data(4097, 0xEA);
    const std::string text = Listing(data, 0xF000);
    EXPECT_TRUE(text.ends_with("\r\nffff: ea        nop\r\n10000: ea        nop\r\n"));
}

}  // namespace
}  // namespace varnello::render
