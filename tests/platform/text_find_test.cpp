// Finding text in a view: every occurrence, left to right, with or without case, in UTF-8.
#include "platform/text_find.h"

#include <gtest/gtest.h>

#include <utility>

namespace varnello::platform {
namespace {

using Spans = std::vector<std::pair<size_t, size_t>>;

Spans SpansOf(const std::vector<TextMatch>& matches) {
    Spans spans;
    for (const TextMatch& match : matches) {
        spans.emplace_back(match.offset, match.length);
    }
    return spans;
}

TEST(TextFind, FindsEveryOccurrence) {
    struct Case {
        const char* text;
        const char* needle;
        bool caseSensitive;
        Spans expected;  // byte offsets and lengths
    };
    const Case cases[] = {
        // Occurrences do not overlap: the search goes on after each.
        {"aaaa", "aa", false, {{0, 2}, {2, 2}}},
        {"aaaaa", "aa", false, {{0, 2}, {2, 2}}},
        {"ababa", "aba", false, {{0, 3}}},
        // ASCII case.
        {"LDA lda Lda", "lda", false, {{0, 3}, {4, 3}, {8, 3}}},
        {"LDA lda Lda", "lda", true, {{4, 3}}},
        {"LDA lda Lda", "LDA", true, {{0, 3}}},
        {"c000: a9 0d", "A9 0D", false, {{6, 5}}},
        // Multi-byte characters: 2-byte £ and π, 3-byte ↑.
        {"£↑π£↑π", "↑π", false, {{2, 5}, {9, 5}}},
        {"10 print \"£\"", "£", true, {{10, 2}}},
        {"π=3 Π=3", "π", false, {{0, 2}, {5, 2}}},
        {"π=3 Π=3", "π", true, {{0, 2}}},
        {"Ärger ärger", "ÄRGER", false, {{0, 6}, {7, 6}}},
        {"Ärger ärger", "ärger", true, {{7, 6}}},
        {"ПРИВЕТ привет", "Привет", false, {{0, 12}, {13, 12}}},
        {"ΣΟΦΙΑ", "σοφια", false, {{0, 10}}},
        // Not letters: no case.
        {"× ÷", "÷", false, {{3, 2}}},
        {"[@] {`}", "@", false, {{1, 1}}},
        // Nothing to find.
        {"text", "", false, {}},
        {"", "", true, {}},
        {"ab", "abc", false, {}},
        {"", "a", false, {}},
        {"lda", "lda ", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.needle + (c.caseSensitive ? " (case)" : ""));
        EXPECT_EQ(SpansOf(FindAll(c.text, c.needle, c.caseSensitive)), c.expected);
    }
}

TEST(TextFind, FoldingKeepsEveryByteOffset) {
    const std::string text = "AZaz@[ ÀÖØÞ×ß ΑΩΣΠ ЀЏАЯ £↑π←√ 😀";
    const std::string folded = FoldCase(text);
    EXPECT_EQ(folded, "azaz@[ àöøþ×ß αωσπ ѐџая £↑π←√ 😀");
    EXPECT_EQ(folded.size(), text.size());
    // Malformed UTF-8 stays as it is.
    EXPECT_EQ(FoldCase("A\xC3"), "a\xC3");
    EXPECT_EQ(FoldCase("\xC3\x41"),
              "\xC3"
              "a");
}

TEST(TextFind, ConvertsOffsetsToUtf16) {
    // Long ASCII runs, two-byte, three-byte and four-byte characters (the last two UTF-16 units).
    const std::string text = "0123456789abcdefghij£x↑π😀 lda 0123456789012345 LDA";
    const std::u16string wide = u"0123456789abcdefghij£x↑π😀 lda 0123456789012345 LDA";
    std::vector<TextMatch> matches = FindAll(text, "x↑π😀", true);
    const std::vector<TextMatch> ldas = FindAll(text, "lda", false);
    matches.insert(matches.end(), ldas.begin(), ldas.end());
    ToUtf16Offsets(text, matches);
    EXPECT_EQ(SpansOf(matches),
              (Spans{{wide.find(u"x"), 5}, {wide.find(u"lda"), 3}, {wide.find(u"LDA"), 3}}));
}

}  // namespace
}  // namespace varnello::platform
