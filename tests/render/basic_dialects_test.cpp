#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "render/basic_listing.h"
#include "render/basic_program_builder.h"
#include "render/listing_page.h"

namespace varnello::render {
namespace {

using test::BasicLine;
using test::Blue;
using test::BuildProgram;
using test::Bytes;
using test::Join;
using test::ListOneLine;
using test::Red;

constexpr uint16_t C64 = 0x0801;
constexpr uint16_t Vic = 0x1001;  // an unexpanded VIC-20: no Super Expander
constexpr uint16_t VicSuperExpander = 0x1201;
constexpr uint16_t FastAssembler = 0x121C;

struct DialectCase {
    const char* name;
    uint16_t base;
    bool epyx;
    std::vector<uint8_t> content;
    std::string line;  // after "10 " and before "<br>\r\n"
    std::string status;
};

const std::string Plain = "BASIC program";
const std::string VicTitle = "Super Expander program (VIC-20)";
const std::string C64Title = "Super Expander program (C64)";
const std::string Simons = "SIMONs' BASIC program";
const std::string FastAsm = "Fast Assembler program";

void ExpectDialects(const std::vector<DialectCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A line before keeps zero bytes of the case out of the first line, which fixes the base.
        const auto program = BuildProgram(c.base, {{5, Bytes("AB")}, {10, c.content}});
        const auto listing = ListBasicProgram(program, c.epyx);
        ASSERT_FALSE(listing.failed);
        EXPECT_EQ(test::Body(listing), "5 ab<br>\r\n10 " + c.line + "<br>\r\n");
        EXPECT_EQ(listing.status, c.status);
    }
}

TEST(BasicDialectsTest, SimonsBasicPairsAtTheC64Base) {
    ExpectDialects({
        {"hires", C64, false, {0x64, 0x01, '5'}, Red("hires ") + "5", Simons},
        {"trimmed by its third byte", C64, false, {0x64, 0x28, '('}, Red("at(") + "(", Simons},
        {"last entry of 0x64", C64, false, {0x64, 0x7F, 'A'}, Red("out") + "a", Simons},
        {"0x65 pair", C64, false, {0x65, 0x68, '1'}, Red("beep ") + "1", Simons},
        {"inside quotes", C64, false, {'"', 0x64, 0x01}, "\"D", Plain},
        {"other base", Vic, false, {0x64, 0x01, 'A'}, "Da", Plain},
        {"empty entry 0x64 0x00", C64, false, {0x64, 0x00, 'A'}, "Da", Plain},
        {"empty entry 0x64 0x80 is a keyword byte",
         C64,
         false,
         {0x64, 0x80},
         "D" + Blue("end"),
         Plain},
        {"0x64 0x81 out of range", C64, false, {0x64, 0x81}, "D" + Blue("for "), Plain},
        {"0x65 0x69 out of range", C64, false, {0x65, 0x69, 'A'}, "EIa", Plain},
    });
}

TEST(BasicDialectsTest, SuperExpanderAndCtrlLeftArrow) {
    ExpectDialects({
        {"VIC single byte", VicSuperExpander, false, {0xCE, 'A'}, Red("scnclr") + "a", VicTitle},
        {"VIC base 0x0401", 0x0401, false, {0xCC, '1'}, Red("key ") + "1", VicTitle},
        {"VIC base 0x2001 trimmed", 0x2001, false, {0xDD, '('}, Red("rdot") + "(", VicTitle},
        {"0xDE is BASIC 7.0", VicSuperExpander, false, {0xDE, '1'}, Red("graphic ") + "1", Plain},
        {"VIC bytes in quotes", VicSuperExpander, false, {'"', 0xCC}, "\"L", Plain},
        {"unexpanded VIC", Vic, false, {0xCE, 0x02}, Red("pot"), Plain},
        {"VIC wins over Epyx", VicSuperExpander, true, {0xCC, 'A'}, Red("key ") + "a", VicTitle},
        {"C64 pair", C64, false, {0xFE, 0x80, '1'}, Red("key ") + "1", C64Title},
        {"C64 pair trimmed", C64, false, {0xFE, 0x9F, ':'}, Red("rspr") + ":", C64Title},
        {"C64 pair before Epyx", C64, true, {0xFE, 0x8D, '1'}, Red("tune ") + "1", C64Title},
        {"C64 pair at another base", 0x1C01, false, {0xFE, 0x80}, "{c= v}" + Blue("end"), Plain},
        {"CTRL left arrow", C64, false, {0x06, 'A'}, "{" + Red("CTRL &larr;") + "}a", VicTitle},
        {"CTRL left arrow in quotes",
         C64,
         false,
         {'"', 0x06, '"'},
         "\"{" + Red("CTRL &larr;") + "}\"",
         VicTitle},
    });
}

TEST(BasicDialectsTest, FastAssemblerMnemonicsAtBase0x121C) {
    ExpectDialects({
        {"lda", FastAssembler, false, {0x90, 0x94, ' ', '#', '1'}, Red("lda") + " #1", FastAsm},
        {"directive", FastAssembler, false, {0x90, 0x80}, Red("byte"), FastAsm},
        {"other base", C64, false, {0x90, 0x94}, Blue("stop") + Blue("save"), Plain},
        {"second byte below 0x80", FastAssembler, false, {0x90, 'A'}, Blue("stop") + "a", Plain},
        {"second byte 0xC0", FastAssembler, false, {0x90, 0xC0}, Blue("stop") + Blue("tan"), Plain},
        {"empty entry 0x91", FastAssembler, false, {0x90, 0x91}, Blue("stop") + Blue("on "), Plain},
    });
}

TEST(BasicDialectsTest, EpyxModeSwapsTheTables) {
    ExpectDialects({
        {"0x92 default", C64, false, {0x92, '1'}, Blue("wait ") + "1", Plain},
        {"0x92 epyx", C64, true, {0x92, '1'}, Blue("char") + "1", Plain},
        {"0xCC epyx", C64, true, {0xCC, '1'}, Red("background ") + "1", Plain},
        {"0xFE 0x0A epyx", C64, true, {0xFE, 0x0A}, Red("text"), Plain},
        {"0xFE 0x14 epyx", C64, true, {0xFE, 0x14}, Red("backup"), Plain},
        {"0xFE 0x15 epyx is no pair", C64, true, {0xFE, 0x15}, "{c= v}", Plain},
        {"0xFE 0x02 epyx", C64, true, {0xFE, 0x02}, Red("unnew"), Plain},
        {"0xCE 0x02 keeps BASIC 7.0", C64, true, {0xCE, 0x02}, Red("pot"), Plain},
        {"0xCE 0x0B falls to Epyx", C64, true, {0xCE, 0x0B}, Red("dir"), Plain},
        {"0xCE 0x00 falls to Epyx", C64, true, {0xCE, 0x00, ' '}, Red("dir") + " ", Plain},
        {"goto rule still holds", C64, true, {0x89, '1'}, " " + Blue("goto ") + "1", Plain},
    });
}

TEST(BasicDialectsTest, DialectKeywordsAndPairsLeaveTheLastPlainByteAlone) {
    // Only characters and single-byte keywords become the last plain byte, which decides the
    // blank before goto: after ":" and one of these the goto gets none, after "a" it does.
    const std::string arrow = "{" + Red("CTRL &larr;") + "}";
    ExpectDialects({
        {"CTRL left arrow after a colon",
         C64,
         false,
         {':', 0x06, 0x89, '1'},
         ":" + arrow + Blue("goto ") + "1",
         VicTitle},
        {"CTRL left arrow after a letter",
         C64,
         false,
         {'A', 0x06, 0x89, '1'},
         "a" + arrow + " " + Blue("goto ") + "1",
         VicTitle},
        {"VIC-20 keyword",
         VicSuperExpander,
         false,
         {':', 0xCC, 0x89, '1'},
         ":" + Red("key ") + Blue("goto ") + "1",
         VicTitle},
        {"Simons' pair",
         C64,
         false,
         {':', 0x64, 0x01, 0x89, '1'},
         ":" + Red("hires ") + Blue("goto ") + "1",
         Simons},
        {"Fast Assembler pair",
         FastAssembler,
         false,
         {':', 0x90, 0x94, 0x8D, '1'},
         ":" + Red("lda") + Blue("gosub ") + "1",
         FastAsm},
        {"Super Expander C64 pair",
         C64,
         false,
         {':', 0xFE, 0x80, 0x89, '1'},
         ":" + Red("key ") + Blue("goto ") + "1",
         C64Title},
        {"BASIC 7.0 pair",
         C64,
         false,
         {':', 0xCE, 0x02, 0x89, '1'},
         ":" + Red("pot") + Blue("goto ") + "1",
         Plain},
        {"Epyx pair",
         C64,
         true,
         {':', 0xFE, 0x0A, 0x89, '1'},
         ":" + Red("text") + Blue("goto ") + "1",
         Plain},
        {"a single-byte keyword does count",
         C64,
         false,
         {':', 0xCC, 0x89, '1'},
         ":" + Red("rgr") + " " + Blue("goto ") + "1",
         Plain},
    });
}

TEST(BasicDialectsTest, StatusNamesTheLastDialectStepOnceADialectWasSeen) {
    const struct {
        const char* name;
        std::vector<BasicLine> lines;
        std::string status;
    } cases[] = {
        {"Simons then Super Expander C64",
         {{10, {0x64, 0x01, '1'}}, {20, {0xFE, 0x80, '1'}}},
         C64Title},
        {"Super Expander C64 then Simons",
         {{10, {0xFE, 0x80, '1'}}, {20, {0x64, 0x01, '1'}}},
         Simons},
        // The empty Simons pair still writes its title, which stands because a keyword was seen.
        {"keyword then empty Simons pair",
         {{10, {0xFE, 0x80, '1'}}, {20, {0x64, 0x00, '1'}}},
         Simons},
        {"only an empty pair", {{10, Bytes("AB")}, {20, {0x64, 0x00, '1'}}}, Plain},
        {"CTRL left arrow then Simons", {{10, {0x06}}, {20, {0x64, 0x01}}}, Simons},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto listing = ListBasicProgram(BuildProgram(C64, c.lines), false);
        ASSERT_FALSE(listing.failed);
        EXPECT_EQ(listing.status, c.status);
    }
}

TEST(BasicDialectsTest, DialectTitleSurvivesABadLinkAtAnUnusualBase) {
    auto program = BuildProgram(FastAssembler, {{10, {0x90, 0x94}}, {20, Bytes("X")}});
    program[8] = 0xFF;  // second line's link
    program[9] = 0xFF;
    const auto listing = ListBasicProgram(program, false);
    EXPECT_TRUE(listing.failed);
    EXPECT_EQ(listing.status, FastAsm);
}

TEST(BasicDialectsTest, SmallProgramsPerDialect) {
    // 10 HIRES 1,0:PLOT 10,10,1   20 PRINT"{CLR}FERN"
    const auto simons = BuildProgram(
        C64, {{10, Join({{0x64, 0x01}, Bytes("1,0:"), {0x64, 0x02}, Bytes("10,10,1")})},
              {20, Join({{0x99, '"', 0x93}, Bytes("FERN\"")})}});
    const auto listing = ListBasicProgram(simons, false);
    ASSERT_FALSE(listing.failed);
    EXPECT_EQ(test::Body(listing), "10 " + Red("hires ") + "1,0:" + Red("plot ") +
                                       "10,10,1<br>\r\n20 " + Blue("print") +
                                       "\"{clr}fern\"<br>\r\n");
    EXPECT_EQ(listing.status, Simons);

    // 10 GRAPHIC 2:CIRCLE 1,80,80,20   20 GOTO 20 on a VIC-20 with Super Expander
    const auto vic = BuildProgram(VicSuperExpander,
                                  {{10, Join({{0xCD}, Bytes("2:"), {0xCF}, Bytes("1,80,80,20")})},
                                   {20, Join({{0x89}, Bytes("20")})}});
    const auto vicListing = ListBasicProgram(vic, false);
    ASSERT_FALSE(vicListing.failed);
    EXPECT_EQ(test::Body(vicListing), "10 " + Red("graphic ") + "2:" + Red("circle ") +
                                          "1,80,80,20<br>\r\n20  " + Blue("goto ") + "20<br>\r\n");
    EXPECT_EQ(vicListing.status, VicTitle);

    // 10 LDA #1   20 STA 53280   30 RTS as Fast Assembler keeps it
    const auto source = BuildProgram(FastAssembler, {{10, Join({{0x90, 0x94}, Bytes(" #1")})},
                                                     {20, Join({{0x90, 0x97}, Bytes(" 53280")})},
                                                     {30, {0x90, 0xB6}}});
    const auto sourceListing = ListBasicProgram(source, false);
    ASSERT_FALSE(sourceListing.failed);
    EXPECT_EQ(test::Body(sourceListing), "10 " + Red("lda") + " #1<br>\r\n20 " + Red("sta") +
                                             " 53280<br>\r\n30 " + Red("rts") + "<br>\r\n");
    EXPECT_EQ(sourceListing.status, FastAsm);
}

// The program bytes of a PRG file of the corpus (its load address left out), or nothing.
std::vector<uint8_t> ReadCorpusProgram(const std::string& name) {
    std::ifstream file(std::filesystem::path(VARNELLO_CORPUS_DIR) / name, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                               std::istreambuf_iterator<char>());
    if (bytes.size() < 2) {
        return {};
    }
    return std::vector<uint8_t>(bytes.begin() + 2, bytes.end());
}

TEST(BasicDialectsTest, RealProgramsList) {
    if (!std::filesystem::is_directory(VARNELLO_CORPUS_DIR)) {
        GTEST_SKIP() << "corpus folder absent";
    }
    const struct {
        const char* file;
        const char* status;
        const char* fragment;
    } cases[] = {
        {"nanoflite_barnsley_fern_simons_basic__fern.prg", "SIMONs' BASIC program",
         "10 <font color=\"red\">hires</font> 5,1<br>"},
        // VIC-20 programs at 0x1001, so their 0xCC-0xDD bytes are BASIC 7.0 keywords; the
        // CTRL left arrow in their strings names Super Expander all the same.
        {"allenhuffman_VIC-20__kangaroo.prg", "Super Expander program (VIC-20)",
         "<font color=\"blue\">print</font>\"{<font color=\"red\">CTRL &larr;</font>}"},
        {"allenhuffman_VIC-20__smile.prg", "Super Expander program (VIC-20)",
         "10 <font color=\"red\">rclr</font>2:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto program = ReadCorpusProgram(c.file);
        ASSERT_FALSE(program.empty());
        const auto listing = ListBasicProgram(program, false);
        ASSERT_FALSE(listing.failed);
        EXPECT_EQ(listing.status, c.status);
        EXPECT_NE(ListingPage(listing.listing).find(c.fragment), std::string::npos);
    }
}

}  // namespace
}  // namespace varnello::render
