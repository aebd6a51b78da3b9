#include "render/geowrite.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace varnello::render {
namespace {

using namespace std::literals;

// A version 2 ruler: the escape and 26 bytes (margins, tab stops, paragraph margin,
// alignment, colour, two reserved), none of them a code of the text.
const std::string kRuler = "\x11"s + std::string(26, '\x11');
const std::string kRulerV1 = "\x11"s + std::string(20, '\x0D');
// A font change to font 9 in the style given.
std::string Style(uint8_t style) {
    return "\x17\x09\x00"s + static_cast<char>(style);
}

// Records by number, as a record file's parts give them.
struct Records {
    explicit Records(std::map<int, std::string> byNumber) : texts(std::move(byNumber)) {
        for (const auto& [number, text] : texts)
            spans[static_cast<size_t>(number)] =
                std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    }
    std::map<int, std::string> texts;
    std::vector<std::span<const uint8_t>> spans = std::vector<std::span<const uint8_t>>(127);
};

TEST(GeoWriteTest, DocumentsAsPlainText) {
    const struct {
        const char* name;
        const char* className;
        std::map<int, std::string> records;
        std::string text;
        bool complete;
    } cases[] = {
        {"one page, paragraphs, a tab",
         "Write Image V2.1",
         {{0, kRuler + Style(0) + "Title\r\rone\ttwo\r" + Style(0x40) + "last\0ignored"s}},
         "Title\r\n\r\none\ttwo\r\nlast\r\n",
         true},
        {"pages in their order, an empty record left out",
         "Write Image V2.0",
         {{0, kRuler + "first\x0C"}, {2, kRuler + "second\r"}, {3, kRuler + "third"}},
         "first\r\n--- page 2 ---\r\nsecond\r\n--- page 3 ---\r\nthird\r\n",
         true},
        {"a picture on a line of its own",
         "Write Image V2.1",
         {{0, kRuler + "before\x10\x28\x64\x00\x40"s + "after\r"}},
         "before\r\n[picture: record 64, 320x100]\r\nafter\r\n",
         true},
        {"header and footer before the pages",
         "Write Image V2.1",
         {{0, kRuler + "body"}, {61, kRuler + "head"}, {62, kRuler + "foot"}},
         "--- header ---\r\nhead\r\n--- footer ---\r\nfoot\r\n--- page 1 ---\r\nbody\r\n",
         true},
        {"records past the footer are pictures, not text",
         "Write Image V2.1",
         {{0, kRuler + "text"}, {64, "\x03picture bytes"}},
         "text\r\n",
         true},
        {"version 1 rulers are shorter",
         "Write Image V1.1",
         {{0, kRulerV1 + "old\r"}},
         "old\r\n",
         true},
        {"bytes that are no text", "Write Image V2.1", {{0, "a\x01\x7F\xC1z"}}, "a???z\r\n", true},
        {"a ruler cut short",
         "Write Image V2.1",
         {{0, "kept\r" + kRuler.substr(0, 20)}},
         "kept\r\n",
         false},
        {"a font change cut short", "Write Image V2.1", {{0, "kept\x17\x09"s}}, "kept\r\n", false},
        {"a picture cut short", "Write Image V2.1", {{0, "kept\x10\x28\x64"s}}, "kept\r\n", false},
        {"a damaged page does not stop the next",
         "Write Image V2.1",
         {{0, "one\x17"s}, {1, kRuler + "two"}},
         "one\r\n--- page 2 ---\r\ntwo\r\n",
         false},
        {"no pages", "Write Image V2.1", {}, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Records records(c.records);
        const GeoWriteDocument document = DecodeGeoWrite(records.spans, c.className);
        EXPECT_EQ(GeoWritePlainText(document), c.text);
        EXPECT_EQ(document.complete, c.complete);
    }
}

TEST(GeoWriteTest, RunsKeepTheirStyleAndPicturesTheirRecord) {
    const Records records({{5, kRuler + Style(0) + "plain " + Style(kGeosBold) + "bold" +
                                   Style(kGeosItalic | kGeosUnderline) + "both\r" +
                                   Style(kGeosOutline) + "out\x10\x02\x10\x00\x41"s}});
    const GeoWriteDocument document = DecodeGeoWrite(records.spans, "Write Image V2.1");
    ASSERT_EQ(document.pages.size(), 1u);
    const GeoWritePage& page = document.pages[0];
    EXPECT_EQ(page.record, 5);
    ASSERT_EQ(page.paragraphs.size(), 2u);
    const std::vector<GeoWriteRun>& first = page.paragraphs[0].runs;
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[0].text, "plain ");
    EXPECT_EQ(first[0].style, 0);
    EXPECT_EQ(first[1].text, "bold");
    EXPECT_EQ(first[1].style, kGeosBold);
    EXPECT_EQ(first[2].text, "both");
    EXPECT_EQ(first[2].style, kGeosItalic | kGeosUnderline);
    const std::vector<GeoWriteRun>& second = page.paragraphs[1].runs;
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[0].style, kGeosOutline);
    ASSERT_TRUE(second[1].picture);
    EXPECT_EQ(second[1].picture->record, 0x41);
    EXPECT_EQ(second[1].picture->width, 16);
    EXPECT_EQ(second[1].picture->height, 16);
}

TEST(GeoWriteTest, TextScraps) {
    const struct {
        std::string bytes;
        std::string text;
        bool complete;
    } cases[] = {
        {"\x0A\x00"s + Style(0) + "scrap\r" + "beyond the length", "scrap\r\n", true},
        {"\x40\x00"s + Style(0) + "short", "short\r\n", false},  // the length runs past the end
        {"\x01"s, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const GeoWriteDocument document = DecodeTextScrap(
            std::span(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size()));
        EXPECT_EQ(GeoWritePlainText(document), c.text);
        EXPECT_EQ(document.complete, c.complete);
    }
    EXPECT_TRUE(IsTextScrapClass("Text  Scrap V1.0"));
    EXPECT_TRUE(IsGeoWriteClass("Write Image V2.0"));
    EXPECT_FALSE(IsGeoWriteClass("Paint Image V1.1"));
}

}  // namespace
}  // namespace varnello::render
