#include "render/vision_basic.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "render/basic_tables.h"
#include "render/listing_page.h"

namespace varnello::render {
namespace {

using Bytes = std::vector<uint8_t>;

constexpr std::string_view kBankOpen =
    "<hr><div style=\"font-family:sans-serif;font-size:11pt\">\n<table>\n";
constexpr std::string_view kPageEnd = "\n</body></html>";

std::string Page(const VisionListing& listing) {
    return ListingPage(listing.listing);
}

std::string List(const Bytes& program, std::string_view name = "demo.vis") {
    return Page(ListVisionBasicProgram(program, name));
}

// The page between the common head and the closing text.
std::string Body(const std::string& page) {
    EXPECT_TRUE(page.starts_with(BasicPageHead));
    EXPECT_TRUE(page.ends_with(kPageEnd));
    if (page.size() < BasicPageHead.size() + kPageEnd.size()) {
        return {};
    }
    return page.substr(BasicPageHead.size(), page.size() - BasicPageHead.size() - kPageEnd.size());
}

// A file without header texts holding line 10 with `content`, then the end marker.
Bytes HeaderlessFile(const Bytes& content) {
    Bytes file = {0, 0, 0, 0, 0, 0, 0, 0, 10, 0, 0xAA};
    for (const uint8_t byte : content)
        file.push_back(byte);
    file.insert(file.end(), {0, 0, 0});
    return file;
}

// What line 10 of such a file lists as.
std::string LineText(const Bytes& content) {
    const std::string body = Body(List(HeaderlessFile(content)));
    const std::string open = "<hr>\n<p>10 ";
    const size_t start = body.find(open);
    if (start == std::string::npos || !body.ends_with("</p>")) {
        return "unexpected page: " + body;
    }
    return body.substr(start + open.size(), body.size() - start - open.size() - 4);
}

TEST(VisionBasicTest, EmptyFileGivesHeadOnly) {
    const VisionListing listing = ListVisionBasicProgram({}, "empty.vis");
    EXPECT_EQ(Page(listing), std::string(BasicPageHead) + "\n</body></html>");
    EXPECT_EQ(listing.status, "Vision BASIC program");
}

struct ContentCase {
    const char* what;
    Bytes content;
    std::string expected;
};

TEST(VisionBasicTest, ContentBytes) {
    const ContentCase cases[] = {
        // BASIC V2.0 keywords: blue when longer than one character, never trimmed.
        {"print", {0x99, 'A'}, "<font color=\"blue\">print </font>a"},
        {"print before (", {0x99, '('}, "<font color=\"blue\">print </font>("},
        {"plus", {0xAA}, "+"},
        {"greater than", {0xB1}, "<font color=\"blue\">&gt;</font>"},
        {"last V2 token", {0xCA}, "<font color=\"blue\">mid$</font>"},
        {"goto has no extra blank", {'X', 0x89}, "x<font color=\"blue\">goto </font>"},
        // 0x92 is "char" in Epyx BASIC; this listing always uses the BASIC V2.0 keyword.
        {"wait", {0x92, '1'}, "<font color=\"blue\">wait </font>1"},
        // Vision keywords: red, trimmed before "(" or ":" only.
        {"first vision token", {0xCB}, "<font color=\"red\">status</font>"},
        {"last vision token", {0xFB, 'A'}, "<font color=\"red\">point </font>a"},
        {"trimmed before (", {0xCE, '('}, "<font color=\"red\">version</font>("},
        {"both blanks trimmed", {0xDF, ':'}, "<font color=\"red\">eor</font>:"},
        {"kept before blank", {0xDF, ' '}, "<font color=\"red\"> eor </font> "},
        {"kept before quote", {0xCE, '"'}, "<font color=\"red\">version </font>\""},
        // 0xFC pairs.
        {"bank", {0xFC, 0x80, ':'}, "<font color=\"red\">bank</font>:"},
        {"allmobs", {0xFC, 0xBC, '1'}, "<font color=\"red\">allmobs </font>1"},
        {"empty entry", {0xFC, 0xBB, '1'}, "<font color=\"red\"></font>1"},
        {"bmpclr", {0xFC, 0x9E, 0x9C, '1'}, "<font color=\"red\">bmpclr</font>1"},
        {"bmp before (", {0xFC, 0x9E, '('}, "<font color=\"red\">bmp</font>("},
        {"bmp then clr token apart",
         {0xFC, 0x9E, 'A', 0x9C},
         "<font color=\"red\">bmp</font>a<font color=\"blue\">clr</font>"},
        {"0xFC out of range", {0xFC, 0x7F}, "{c= c}{c= *}"},
        {"0xFC before 0xBD", {0xFC, 0xBD}, "{c= c}<font color=\"blue\">exp</font>"},
        // 0xFE mnemonics: green, never trimmed.
        {"adc before :", {0xFE, 0x80, ':'}, "<font color=\"green\">adc </font>:"},
        {"tya", {0xFE, 0xB7}, "<font color=\"green\">tya</font>"},
        {"0xFE out of range", {0xFE, 0xB8}, "{c= v}<font color=\"blue\">fre</font>"},
        // 0xFF pairs: green, trimmed.
        {"comp before (", {0xFF, 0x83, '('}, "<font color=\"green\">comp</font>("},
        {"lite", {0xFF, 0x8F}, "<font color=\"green\">lite</font>"},
        {"comp before :", {0xFF, 0x83, ':'}, "<font color=\"green\">comp</font>:"},
        {"comp before blank", {0xFF, 0x83, ' '}, "<font color=\"green\">comp </font> "},
        {"0xFF out of range", {0xFF, 0x7A}, "&#960;Z"},
        {"0xFD is a character", {0xFD}, "{c= x}"},
        // Quotes and runs.
        {"keyword bytes in quotes", {'"', 0xFE, 0x80, '"'}, "\"{c= v}\""},
        {"token in quotes", {'"', 0x99, 0xCB, '"'}, "\"{c= 6}K\""},
        {"after closing quote", {'"', '"', 0x99}, "\"\"<font color=\"blue\">print </font>"},
        {"three downs", {'"', 0x11, 0x11, 0x11, '"'}, "\"{3 down}\""},
        {"two blanks", {'"', ' ', ' ', '"'}, "\"{2 space}\""},
        {"one blank", {'"', ' ', '"'}, "\" \""},
        {"shifted blanks", {'"', 0xA0, 0xA0, '"'}, "\"{2 space}\""},
        {"letters do not run", {'"', 'A', 'A', '"'}, "\"aa\""},
        {"two runs", {'"', 0x1D, 0x1D, 0x14, 0x14, 0x14, '"'}, "\"{2 right}{3 del}\""},
        {"downs outside quotes", {0x11, 0x11}, "{down}{down}"},
        {"entities", {'"', '<', '>', '&', '"'}, "\"&lt;&gt;&amp;\""},
        {"blank outside quotes", {'A', ' ', 'B'}, "a b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LineText(c.content), c.expected);
    }
}

TEST(VisionBasicTest, LinesFollowTerminatorsAndEndQuotes) {
    // Line 10 leaves a quote open; the terminator ends it, so line 300 lists its keyword.
    const Bytes file = {0,   0,   0, 0,    0,    0,    0,    0, 10, 0, 0x55,
                        '"', 'A', 0, 0x2C, 0x01, 0x55, 0x99, 0, 0,  0};
    EXPECT_EQ(Body(List(file)), std::string(kBankOpen) +
                                    "<tr><td>Bank:</td><td>0</td></tr>\n</table></div>\n<hr>\n"
                                    "<p>10 \"a<br>\n300 <font color=\"blue\">print </font></p>");
}

// Two banks with header texts; the end marker closes the file.
const Bytes kTwoBanks = {
    0x01, 0x02, 0x03,                       // skipped
    'T',  ' ',  ' ',  0x1C, '<', 0,         // Section Title
    'A',  0,                                // Author
    '1',  0,                                // Date/Version
    'D',  0,                                // Description
    0x00,                                   // skipped
    10,   0,    0x00, 0x99, 'A', 0,         // 10 print a
    20,   0,    0x00, '"',  ' ', ' ', '"',  // 20 "  "
    0,    0,    0,                          // end of bank 0
    0x05,                                   // skipped
    'U',  0,    0,    0,    0,              // Section Title only
    0x00,                                   // skipped
    30,   0,    0x00, 0x80,                 // 30 end
    0,    0,    0,                          // end of bank 1
};

TEST(VisionBasicTest, BanksWithHeaderTexts) {
    const std::string bank0 = std::string(kBankOpen) +
                              "<tr><td>Bank:</td><td>0</td></tr>\n"
                              "<tr><td>Program&nbsp;Name:</td><td>demo.vis</td></tr>\n"
                              "<tr><td>Section Title:</td><td>t  {red}&lt;</td></tr>\n"
                              "<tr><td valign=\"top\">Author:</td><td>a</td></tr>\n"
                              "<tr><td valign=\"top\">Date/Version:</td><td>1</td></tr>\n"
                              "<tr><td valign=\"top\">Description:</td><td>d</td></tr>\n"
                              "</table></div>\n<hr>\n"
                              "<p>10 <font color=\"blue\">print </font>a<br>\n20 \"{2 space}\"</p>";
    const std::string bank1 = std::string(kBankOpen) +
                              "<tr><td>Bank:</td><td>1</td></tr>\n"
                              "<tr><td>Program&nbsp;Name:</td><td>demo.vis</td></tr>\n"
                              "<tr><td>Section Title:</td><td>u</td></tr>\n"
                              "<tr><td valign=\"top\">Author:</td><td></td></tr>\n"
                              "<tr><td valign=\"top\">Date/Version:</td><td></td></tr>\n"
                              "<tr><td valign=\"top\">Description:</td><td></td></tr>\n"
                              "</table></div>\n<hr>\n"
                              "<p>30 <font color=\"blue\">end</font></p>";
    const VisionListing listing = ListVisionBasicProgram(kTwoBanks, "demo.vis");
    EXPECT_EQ(Body(Page(listing)), bank0 + bank1);
    EXPECT_EQ(listing.status, "Vision BASIC program");
}

TEST(VisionBasicTest, HeaderTextsAreWrittenByCharacterName) {
    // Section Title holds `text`; the other three texts are empty.
    const std::pair<Bytes, std::string> cases[] = {
        {{0xA0, 0xA0}, "  "},
        {{'"', 0x11, 0x11}, "\"{down}{down}"},
        {{0x99, 0xCB}, "{c= 6}K"},
        {{0xFE, 0x80, 0xFF}, "{c= v}&#960;"},
        {{'<', '&', 0x5C}, "&lt;&amp;&pound;"},
    };
    for (const auto& [text, expected] : cases) {
        Bytes file = {1, 2, 3};
        file.insert(file.end(), text.begin(), text.end());
        file.insert(file.end(), {0, 0, 0, 0, 0x07, 10, 0, 0, 'A', 0, 0, 0});
        SCOPED_TRACE(expected);
        EXPECT_NE(
            List(file).find("<tr><td>Section Title:</td><td>" + expected +
                            "</td></tr>\n<tr><td valign=\"top\">Author:</td><td></td></tr>\n"),
            std::string::npos);
        EXPECT_NE(List(file).find("<p>10 a</p>"), std::string::npos);
    }
}

TEST(VisionBasicTest, HeaderlessBanksSkipEightBytes) {
    const Bytes file = {
        0,  0, 0,    0,   0, 0, 0, 0,  // no header texts in any bank
        10, 0, 0x00, 'A', 0,           // 10 a
        0,  0, 9,    9,   9, 9, 9, 9,  // end of bank 0, then 8 skipped bytes in all
        40, 0, 0x00, 'B', 0,           // 40 b
        0,  0,
    };
    EXPECT_EQ(Body(List(file)), std::string(kBankOpen) +
                                    "<tr><td>Bank:</td><td>0</td></tr>\n</table></div>\n<hr>\n"
                                    "<p>10 a</p>" +
                                    std::string(kBankOpen) +
                                    "<tr><td>Bank:</td><td>1</td></tr>\n</table></div>\n<hr>\n"
                                    "<p>40 b</p>");
}

TEST(VisionBasicTest, FileNameIsEscaped) {
    // Only the markup characters are escaped; the other characters of a name, the pound sign
    // too, are written as they are.
    const Bytes file = {1, 1, 1, 'T', 0, 0, 0, 0, 0, 10, 0, 0, 'A', 0, 0, 0};
    const std::string page = List(file, "a<b>&c \xC3\xA9\u00A3.vis");
    EXPECT_NE(page.find("<tr><td>Program&nbsp;Name:</td><td>a&lt;b&gt;&amp;c "
                        "\xC3\xA9\u00A3.vis</td></tr>"),
              std::string::npos);
}

TEST(VisionBasicTest, TruncatedFilesEndCleanly) {
    // Every prefix of a real layout: the walk stays inside the data and closes the page.
    for (size_t size = 0; size <= kTwoBanks.size(); ++size) {
        SCOPED_TRACE(size);
        const Bytes prefix(kTwoBanks.begin(), kTwoBanks.begin() + size);
        const VisionListing listing = ListVisionBasicProgram(prefix, "demo.vis");
        EXPECT_TRUE(Page(listing).ends_with(kPageEnd));
        EXPECT_EQ(listing.status, "Vision BASIC program");
    }
}

TEST(VisionBasicTest, HeaderRunningToTheEndGivesLineZero) {
    // The header loop never reads the last byte; the line number past the data reads as 0.
    EXPECT_EQ(Body(List({1, 2, 3, 'T', 'I'})),
              std::string(kBankOpen) +
                  "<tr><td>Bank:</td><td>0</td></tr>\n"
                  "<tr><td>Program&nbsp;Name:</td><td>demo.vis</td></tr>\n"
                  "<tr><td>Section Title:</td><td>t</table></div>\n<hr>\n<p>0 </p>");
}

TEST(VisionBasicTest, LastTwoBytesKeepTheEarlierLookAhead) {
    // The two bytes after the one in hand are read only while both lie inside the data; the last
    // two bytes of a file see the values read for an earlier byte (0 before any was read).
    const std::pair<Bytes, std::string> cases[] = {
        // The second 0xFE sees 0x80 0xFE again and lists "adc " a second time.
        {{0xFE, 0x80, 0xFE, 'A'},
         "<font color=\"green\">adc </font><font color=\"green\">adc </font>"},
        // 0xFF sees itself as its next byte, so 0x80 stands alone.
        {{'A', 0xFF, 0x80}, "a&#960;<font color=\"blue\">end</font>"},
        {{'A', 0xFC, 0x9E}, "a{c= c}<font color=\"blue\">sys </font>"},
        // Nothing was read before: the next byte counts as 0.
        {{'A', 0xFC}, "a{c= c}"},
        {{'"', ' '}, "\" "},
        // Each blank sees a blank after it: the run never reaches its last byte.
        {{'"', ' ', ' '}, "\""},
        // Fresh look-ahead on the third byte from the end still joins all three bytes.
        {{0xFC, 0x9E, 0x9C}, "<font color=\"red\">bmpclr</font>"},
        // After a line end at the fifth byte from the end the last byte sees the line number:
        // 0xFC 0x85 lists "padbut " and the walk stops past the data without a new bank.
        {{0, 0x85, 0, 0xAA, 0xFC}, "<br>\n133 <font color=\"red\">padbut </font>"},
    };
    for (const auto& [content, expected] : cases) {
        Bytes file = {0, 0, 0, 0, 0, 0, 0, 0, 10, 0, 0};
        file.insert(file.end(), content.begin(), content.end());
        SCOPED_TRACE(expected);
        EXPECT_EQ(Body(List(file)),
                  std::string(kBankOpen) +
                      "<tr><td>Bank:</td><td>0</td></tr>\n</table></div>\n<hr>\n<p>10 " + expected +
                      "</p>");
    }
}

TEST(VisionBasicTest, ArbitraryBytesStayInsideTheData) {
    // Short files made mostly of the bytes the walk treats specially, each held in a buffer of
    // exactly its size so that a read past the end is caught by the address sanitizer.
    const uint8_t alphabet[] = {0,    0,    0,    1,    ' ',  '"',  '(',  0x11,
                                0x60, 0x80, 0x9C, 0x9E, 0xCB, 0xFC, 0xFE, 0xFF};
    uint32_t seed = 12345;
    for (int round = 0; round < 3000; ++round) {
        seed = seed * 1103515245u + 12345u;
        Bytes file((seed >> 16) % 40);
        for (uint8_t& byte : file) {
            seed = seed * 1103515245u + 12345u;
            byte = alphabet[(seed >> 16) % std::size(alphabet)];
        }
        const VisionListing listing = ListVisionBasicProgram(file, "x.vis");
        const std::string page = Page(listing);
        ASSERT_TRUE(page.starts_with(BasicPageHead));
        ASSERT_TRUE(page.ends_with(kPageEnd));
    }
}

}  // namespace
}  // namespace varnello::render
