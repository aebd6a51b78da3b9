#include "render/basic_listing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/basic_program_builder.h"
#include "render/basic_tables.h"
#include "render/listing_page.h"

namespace varnello::render {
namespace {

using test::Blue;
using test::BuildProgram;
using test::Bytes;
using test::Join;
using test::ListOneLine;
using test::Red;

constexpr uint16_t C64 = 0x0801;

TEST(BasicListingTest, PageIsFramedAndStatusIsBasicProgram) {
    const auto program = BuildProgram(C64, {{10, Join({{0x99}, Bytes("\"HI\"")})}, {20, {0x80}}});
    const auto listing = ListBasicProgram(program, false);
    ASSERT_FALSE(listing.failed);
    EXPECT_EQ(listing.status, "BASIC program");
    EXPECT_EQ(ListingPage(listing.listing), std::string(BasicPageHead) + "<p>10 " + Blue("print") +
                                                "\"hi\"<br>\r\n20 " + Blue("end") +
                                                "<br>\r\n</p></body></html>");
}

struct FailureCase {
    const char* name;
    std::vector<uint8_t> program;
};

TEST(BasicListingTest, ProgramsThatAreNotBasicFailWithStatusOk) {
    // Line 10 at 0x0801 linking to itself from its second line: the guard count stops it.
    auto selfLink = BuildProgram(C64, {{10, Bytes("AB")}, {20, Bytes("CD")}});
    selfLink[7] = 0x08;  // second line's link = its own address 0x0808
    selfLink[8] = 0x08;

    const FailureCase cases[] = {
        {"empty", {}},
        {"too short for a line", {0x01, 0x08, 0x0A}},
        {"no terminator", {0x09, 0x08, 0x0A, 0x00, 0x41, 0x42}},
        {"first link 0", {0x00, 0x00, 0x0A, 0x00, 0x41, 0x42, 0x00, 0x00, 0x00}},
        {"ten characters", BuildProgram(C64, {{10, Bytes("A")}})},
        {"self link", selfLink},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto listing = ListBasicProgram(c.program, false);
        EXPECT_TRUE(listing.failed);
        EXPECT_EQ(listing.status, "Ok");
        EXPECT_TRUE(listing.listing.sections.empty());
    }
    // One more character than the shortest failing line is listed. The length is the page's:
    // "1 <" is written "1 &lt;", long enough.
    EXPECT_EQ(ListOneLine(C64, Bytes("AB")), "10 ab<br>\r\n");
    EXPECT_EQ(test::Body(ListBasicProgram(BuildProgram(C64, {{1, Bytes("<")}}), false)),
              "1 &lt;<br>\r\n");
}

TEST(BasicListingTest, ListingHoldsTheCharactersShown) {
    // Plain text joins into one run; each keyword is a run of its own, in its colour.
    const auto program =
        BuildProgram(C64, {{10, {0x99, '"', 0x5C, 0x5E, 0x5F, 0xFF, '<', '"', 0xAE, 0xAE, 0xCC}}});
    const auto listing = ListBasicProgram(program, false);
    ASSERT_FALSE(listing.failed);
    using platform::TextColour;
    const platform::TextLine expected = {
        {"10 ", TextColour::Plain},
        {"print", TextColour::Blue},
        {"\"\u00A3\u2191\u2190\u03C0<\"", TextColour::Plain},
        {"\u2191", TextColour::Blue},
        {"\u2191", TextColour::Blue},
        {"rgr", TextColour::Red},
    };
    ASSERT_EQ(listing.listing.sections.size(), 1u);
    EXPECT_EQ(listing.listing.sections[0].lines, std::vector<platform::TextLine>{expected});
}

TEST(BasicListingTest, BadLinkAtStandardBaseKeepsTheLinesBefore) {
    auto program = BuildProgram(C64, {{10, Bytes("HELLO")}, {20, Bytes("X")}});
    program[11] = 0xFF;  // second line's link far beyond the data
    program[12] = 0xFF;
    const auto listing = ListBasicProgram(program, false);
    ASSERT_FALSE(listing.failed);
    EXPECT_EQ(test::Body(listing), "10 hello<br>\r\n");

    program[11] = 0x00;  // a link back before the line
    program[12] = 0x08;
    EXPECT_EQ(test::Body(ListBasicProgram(program, false)), "10 hello<br>\r\n");
}

TEST(BasicListingTest, BadLinkAtUnusualBaseFailsWithoutStatus) {
    auto program = BuildProgram(0x121C, {{10, Bytes("HELLO")}, {20, Bytes("X")}});
    program[11] = 0xFF;
    program[12] = 0xFF;
    const auto listing = ListBasicProgram(program, false);
    EXPECT_TRUE(listing.failed);
    EXPECT_EQ(listing.status, "");  // the status line is left as it was
    EXPECT_TRUE(listing.listing.sections.empty());
}

TEST(BasicListingTest, MissingTerminatorFailsWhateverTheBaseWouldBe) {
    // The first line's terminator is looked for within the program bytes only. Read past the
    // end, the first would give the unusual base 0x0802 and the bad-link page instead.
    for (const std::vector<uint8_t>& program :
         {std::vector<uint8_t>{0x09, 0x08, 0x0A, 0x00, 0x41, 0x42},
          std::vector<uint8_t>{0x01, 0x09, 0x0A}}) {
        const auto listing = ListBasicProgram(program, false);
        EXPECT_TRUE(listing.failed);
        EXPECT_EQ(listing.status, "Ok");
        EXPECT_TRUE(listing.listing.sections.empty());
    }
}

TEST(BasicListingTest, LinkBoundsTheLineNotTheTerminator) {
    // A zero inside a line is listed like any byte (it has no name) and the bytes after it
    // follow; line numbers are unsigned.
    const auto program =
        BuildProgram(C64, {{10, Bytes("AB")}, {0xFFFF, {'C', 'D', 0x00, 0x01, 'E', 'F'}}});
    EXPECT_EQ(test::Body(ListBasicProgram(program, false)), "10 ab<br>\r\n65535 cdef<br>\r\n");
}

TEST(BasicListingTest, ZeroInTheFirstLineMovesTheBase) {
    // The base follows from the first zero byte (0x0804 here), so the first line ends there and
    // the next link is read from the line's own text "CD": a bad link at an unusual base.
    const auto program = BuildProgram(C64, {{10, {'A', 'B', 0x00, 'C', 'D'}}, {20, Bytes("EF")}});
    const auto listing = ListBasicProgram(program, false);
    EXPECT_TRUE(listing.failed);
    EXPECT_EQ(listing.status, "");
}

TEST(BasicListingTest, ProgramWithoutEndLinkReadsNothingPastItsBytes) {
    // The next link lies on the last byte: its high byte, and the look-ahead of the
    // terminator, lie past the data and read as 0.
    const std::vector<uint8_t> endsInLink = {0x08, 0x08, 0x0A, 0x00, 0x41, 0x42, 0x00, 0x00};
    const auto listing = ListBasicProgram(endsInLink, false);
    ASSERT_FALSE(listing.failed);
    EXPECT_EQ(test::Body(listing), "10 ab<br>\r\n");

    // Line 20's link leaves out its terminator, so its last byte, the prefix 0xCE, takes the
    // next link's low byte (0x02, the last program byte) as its second byte; that link then
    // reads as 0x0002 and ends the walk.
    const std::vector<uint8_t> prefixLast = {0x08, 0x08, 0x0A, 0x00, 0x41, 0x42, 0x00,
                                             0x0D, 0x08, 0x14, 0x00, 0xCE, 0x02};
    EXPECT_EQ(test::Body(ListBasicProgram(prefixLast, false)),
              "10 ab<br>\r\n20 " + Red("pot") + "<br>\r\n");
}

TEST(BasicListingTest, TruncatedAndRandomProgramsStayInsideTheirBytes) {
    // Each prefix is copied into a buffer of its own size, so that the sanitizer build catches
    // any read past it.
    const auto whole =
        BuildProgram(C64, {{10, {0x99, '"', 0x11, 0x11, '"', 0xCE, 0x02, 0xFE, 0x26, 0x89, '1'}},
                           {20, {0x64, 0x01, 0x90, 0x94, 0x06, 0xFE}},
                           {30, {0xCE}}});
    for (size_t size = 0; size <= whole.size(); ++size) {
        const std::vector<uint8_t> prefix(whole.begin(), whole.begin() + size);
        const auto listing = ListBasicProgram(prefix, size % 2 == 0);
        EXPECT_EQ(listing.failed, listing.status == "Ok" || listing.status.empty()) << size;
    }
    uint32_t seed = 12345;
    for (int round = 0; round < 200; ++round) {
        std::vector<uint8_t> random(2 + round % 64);
        for (auto& byte : random) {
            seed = seed * 1103515245 + 12345;
            byte = static_cast<uint8_t>(seed >> 16);
        }
        random[0] = static_cast<uint8_t>(random.size());  // a plausible first link
        random[1] = 0x08;
        ListBasicProgram(random, round % 2 == 0);
    }
}

struct LineCase {
    const char* name;
    std::vector<uint8_t> content;
    std::string expected;  // the line after "10 " and before "<br>\r\n"
};

void ExpectLines(const std::vector<LineCase>& cases, uint16_t base = C64, bool epyx = false) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ListOneLine(base, c.content, epyx), "10 " + c.expected + "<br>\r\n");
    }
}

TEST(BasicListingTest, KeywordsAreTrimmedAndColoured) {
    ExpectLines({
        {"print before a letter keeps its blank", Join({{0x99}, Bytes("A")}), Blue("print ") + "a"},
        {"print before ( is trimmed", Join({{0x99}, Bytes("(1)")}), Blue("print") + "(1)"},
        {"print before a blank", Join({{0x99}, Bytes(" 1")}), Blue("print") + " 1"},
        {"print before a quote", Join({{0x99}, Bytes("\"\"")}), Blue("print") + "\"\""},
        {"print before a colon", {0x99, ':', 0x80}, Blue("print") + ":" + Blue("end")},
        {"leading and trailing blanks", {'A', 0xA4, '('}, "a" + Blue("to") + "("},
        {"leading blank kept", {'A', 0xA4, 'B'}, "a" + Blue(" to ") + "b"},
        {"single-character operators stay bare", {'1', 0xAA, '2', 0xB2, 0xAD}, "1+2=/"},
        {"arrow and comparison entities are blue",
         {0xAE, 0xB1, 0xB3},
         Blue("&uarr;") + Blue("&gt;") + Blue("&lt;")},
        {"BASIC 7.0 single bytes are red", {0xCC, 0xFD}, Red("rgr") + Red("while ")},
        {"0xCE before ( is no pair", {0xCE, '('}, Red("~") + "("},
        {"0xCE 0x02 is pot", {0xCE, 0x02, 'A'}, Red("pot") + "a"},
        {"0xCE pair with empty entry", {0xCE, 0x01, 'A'}, Red("~") + "a"},
        {"0xCE 0x0B is out of range", {0xCE, 0x0B}, Red("~")},
        {"0xFE pair trimmed by its third byte", {0xFE, 0x02, '('}, Red("bank") + "("},
        {"0xFE pair keeps its blank", {0xFE, 0x02, '1'}, Red("bank ") + "1"},
        {"0xFE 0x26 is slow", {0xFE, 0x26}, Red("slow")},
        {"0xFE before a digit is a character", {0xFE, '0'}, "{c= v}0"},
        {"0xFE 0x27 is out of range", {0xFE, 0x27}, "{c= v}'"},
        {"0xFF is pi", {0xFF}, "&#960;"},
        {"keywords after rem are expanded", {0x8F, 0x99}, Blue("rem ") + Blue("print ")},
    });
}

TEST(BasicListingTest, GotoAndGosubGetABlankUnlessAfterBlankOrColon) {
    ExpectLines({
        {"first in the line", Join({{0x89}, Bytes("20")}), " " + Blue("goto ") + "20"},
        {"on x goto", Join({{0x91}, Bytes("X"), {0x89}, Bytes("20")}),
         Blue("on ") + "x " + Blue("goto ") + "20"},
        {"after a blank", Join({Bytes("A "), {0x8D}, Bytes("9")}), "a " + Blue("gosub ") + "9"},
        {"after a colon", Join({Bytes(":"), {0x8D}, Bytes("9")}), ":" + Blue("gosub ") + "9"},
        {"after a keyword", {0xA7, 0x89, '5'}, Blue(" then ") + " " + Blue("goto ") + "5"},
        {"go to is no goto", {0xCB, 0xA4, '5'}, Blue("go") + Blue(" to ") + "5"},
    });
    // The last plain byte is not reset per line, but every line ends with its terminator, a
    // plain byte 0: a goto opening the next line gets its blank even after a trailing blank.
    const auto program = BuildProgram(C64, {{10, Bytes("A ")}, {20, {0x89, '1', '0'}}});
    EXPECT_EQ(test::Body(ListBasicProgram(program, false)),
              "10 a <br>\r\n20  " + Blue("goto ") + "10<br>\r\n");
}

TEST(BasicListingTest, CharactersAndControlCodesHaveTheirNames) {
    ExpectLines({
        {"control codes in braces",
         {'"', 0x05, 0x1C, 0x93, 0x8D},
         "\"{wht}{red}{clr}{shift return}"},
        {"codes without a name emit nothing", {'A', 0x01, 0x02, 0x03, 0x04, 'B'}, "ab"},
        {"entities unbraced", {0x26, 0x5C, 0x5E, 0x5F}, "&amp;&pound;&uarr;&larr;"},
        {"shifted letters in upper case", {'"', 0x41, 0xC1, 0x61}, "\"aAA"},
        {"graphics", {'"', 0xA1, 0x60, 0xE1}, "\"{c= k}{shift *}{c= k}"},
        {"blank and shifted blank", {'"', ' ', 0xA0, 'A'}, "\"  a"},
        {"outside quotes nothing is counted", {0x11, 0x11, 'A'}, "{down}{down}a"},
        {"angle brackets in quotes", Bytes("\"<>\""), "\"&lt;&gt;\""},
        {"tokens inside quotes are characters", {'"', 0x99, 0xCE, 0x02, '"'}, "\"{c= 6}N\""},
    });
}

TEST(BasicListingTest, RunsInsideQuotesAreCounted) {
    ExpectLines({
        {"three cursor downs", {'"', 0x11, 0x11, 0x11, '"'}, "\"{3 down}\""},
        {"two blanks", {'"', ' ', ' ', '"'}, "\"{2 space}\""},
        {"one blank", {'"', ' ', '"'}, "\" \""},
        {"two shifted blanks", {'"', 0xA0, 0xA0, '"'}, "\"{2 space}\""},
        {"bytes with an empty name", {'"', 0x80, 0x80, '"'}, "\"{2 }\""},
        {"left and del", {'"', 0x9D, 0x9D, 0x14, 0x14, 0x14, '"'}, "\"{2 left}{3 del}\""},
        {"graphics and right", {'"', 0x1D, 0x1D, 0xA1, 0xA1, '"'}, "\"{2 right}{2 c= k}\""},
        {"letters are not counted", {'"', 'A', 'A', '"'}, "\"aa\""},
        {"shifted letters are", {'"', 0xC1, 0xC1, 0xC1, '"'}, "\"{3 A}\""},
        {"two runs in a row", {'"', 0x11, 0x11, 0x1D, 0x1D, '"'}, "\"{2 down}{2 right}\""},
        {"run ended by the end of the line", {'"', 0x11, 0x11}, "\"{2 down}"},
    });
}

TEST(BasicListingTest, QuoteModeEndsWithTheLine) {
    const auto program = BuildProgram(C64, {{10, Bytes("\"A")}, {20, {0x99, '1'}}});
    EXPECT_EQ(test::Body(ListBasicProgram(program, false)),
              "10 \"a<br>\r\n20 " + Blue("print ") + "1<br>\r\n");
}

}  // namespace
}  // namespace varnello::render
