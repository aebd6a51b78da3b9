// The Commodore character sets against the Unicode chart: each code's mapped character is
// looked up by name in UnicodeData.txt (package unicode-data), so a wrong code point in the
// tables shows as a wrong name here.
#include "render/commodore_chars.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "platform/reverse_text.h"
#include "render/hex_dump.h"
#include "render/text_views.h"

namespace varnello::render {
namespace {

constexpr const char* kUnicodeData = "/usr/share/unicode/UnicodeData.txt";

std::map<char32_t, std::string> ReadUnicodeNames() {
    std::map<char32_t, std::string> names;
    std::ifstream in(kUnicodeData);
    std::string line;
    while (std::getline(in, line)) {
        const size_t semicolon = line.find(';');
        const size_t end = line.find(';', semicolon + 1);
        if (semicolon == std::string::npos || end == std::string::npos)
            continue;
        names[static_cast<char32_t>(std::stoul(line.substr(0, semicolon), nullptr, 16))] =
            line.substr(semicolon + 1, end - semicolon - 1);
    }
    return names;
}

// The chart of screen codes 00-7F: the graphics set's name and, where it differs, the lower/upper
// set's. Letters are filled in by ExpectedName.
struct ScreenCodeNames {
    const char* graphics;
    const char* lowerUpper = nullptr;  // null: as in the graphics set
};

// clang-format off
const std::map<int, ScreenCodeNames> kChart = {
    {0x00, {"COMMERCIAL AT"}},
    {0x1B, {"LEFT SQUARE BRACKET"}}, {0x1C, {"POUND SIGN"}}, {0x1D, {"RIGHT SQUARE BRACKET"}},
    {0x1E, {"UPWARDS ARROW"}}, {0x1F, {"LEFTWARDS ARROW"}},
    {0x20, {"SPACE"}}, {0x21, {"EXCLAMATION MARK"}}, {0x22, {"QUOTATION MARK"}},
    {0x23, {"NUMBER SIGN"}}, {0x24, {"DOLLAR SIGN"}}, {0x25, {"PERCENT SIGN"}},
    {0x26, {"AMPERSAND"}}, {0x27, {"APOSTROPHE"}}, {0x28, {"LEFT PARENTHESIS"}},
    {0x29, {"RIGHT PARENTHESIS"}}, {0x2A, {"ASTERISK"}}, {0x2B, {"PLUS SIGN"}},
    {0x2C, {"COMMA"}}, {0x2D, {"HYPHEN-MINUS"}}, {0x2E, {"FULL STOP"}}, {0x2F, {"SOLIDUS"}},
    {0x30, {"DIGIT ZERO"}}, {0x31, {"DIGIT ONE"}}, {0x32, {"DIGIT TWO"}}, {0x33, {"DIGIT THREE"}},
    {0x34, {"DIGIT FOUR"}}, {0x35, {"DIGIT FIVE"}}, {0x36, {"DIGIT SIX"}},
    {0x37, {"DIGIT SEVEN"}}, {0x38, {"DIGIT EIGHT"}}, {0x39, {"DIGIT NINE"}},
    {0x3A, {"COLON"}}, {0x3B, {"SEMICOLON"}}, {0x3C, {"LESS-THAN SIGN"}},
    {0x3D, {"EQUALS SIGN"}}, {0x3E, {"GREATER-THAN SIGN"}}, {0x3F, {"QUESTION MARK"}},
    {0x40, {"BOX DRAWINGS LIGHT HORIZONTAL"}},
    {0x41, {"BLACK SPADE SUIT"}},
    {0x42, {"VERTICAL ONE EIGHTH BLOCK-4"}},
    {0x43, {"HORIZONTAL ONE EIGHTH BLOCK-4"}},
    {0x44, {"HORIZONTAL ONE EIGHTH BLOCK-3"}},
    {0x45, {"HORIZONTAL ONE EIGHTH BLOCK-2"}},
    {0x46, {"HORIZONTAL ONE EIGHTH BLOCK-6"}},
    {0x47, {"VERTICAL ONE EIGHTH BLOCK-3"}},
    {0x48, {"VERTICAL ONE EIGHTH BLOCK-6"}},
    {0x49, {"BOX DRAWINGS LIGHT ARC DOWN AND LEFT"}},
    {0x4A, {"BOX DRAWINGS LIGHT ARC UP AND RIGHT"}},
    {0x4B, {"BOX DRAWINGS LIGHT ARC UP AND LEFT"}},
    {0x4C, {"LEFT AND LOWER ONE EIGHTH BLOCK"}},
    {0x4D, {"BOX DRAWINGS LIGHT DIAGONAL UPPER LEFT TO LOWER RIGHT"}},
    {0x4E, {"BOX DRAWINGS LIGHT DIAGONAL UPPER RIGHT TO LOWER LEFT"}},
    {0x4F, {"LEFT AND UPPER ONE EIGHTH BLOCK"}},
    {0x50, {"RIGHT AND UPPER ONE EIGHTH BLOCK"}},
    {0x51, {"BLACK CIRCLE"}},
    {0x52, {"HORIZONTAL ONE EIGHTH BLOCK-7"}},
    {0x53, {"BLACK HEART SUIT"}},
    {0x54, {"VERTICAL ONE EIGHTH BLOCK-2"}},
    {0x55, {"BOX DRAWINGS LIGHT ARC DOWN AND RIGHT"}},
    {0x56, {"BOX DRAWINGS LIGHT DIAGONAL CROSS"}},
    {0x57, {"WHITE CIRCLE"}},
    {0x58, {"BLACK CLUB SUIT"}},
    {0x59, {"VERTICAL ONE EIGHTH BLOCK-7"}},
    {0x5A, {"BLACK DIAMOND SUIT"}},
    {0x5B, {"BOX DRAWINGS LIGHT VERTICAL AND HORIZONTAL"}},
    {0x5C, {"LEFT HALF MEDIUM SHADE"}},
    {0x5D, {"BOX DRAWINGS LIGHT VERTICAL"}},
    {0x5E, {"GREEK SMALL LETTER PI", "INVERSE CHECKER BOARD FILL"}},
    {0x5F, {"BLACK UPPER RIGHT TRIANGLE", "UPPER LEFT TO LOWER RIGHT FILL"}},
    {0x60, {"NO-BREAK SPACE"}},
    {0x61, {"LEFT HALF BLOCK"}},
    {0x62, {"LOWER HALF BLOCK"}},
    {0x63, {"UPPER ONE EIGHTH BLOCK"}},
    {0x64, {"LOWER ONE EIGHTH BLOCK"}},
    {0x65, {"LEFT ONE EIGHTH BLOCK"}},
    {0x66, {"MEDIUM SHADE"}},
    {0x67, {"RIGHT ONE EIGHTH BLOCK"}},
    {0x68, {"LOWER HALF MEDIUM SHADE"}},
    {0x69, {"BLACK UPPER LEFT TRIANGLE", "UPPER RIGHT TO LOWER LEFT FILL"}},
    {0x6A, {"RIGHT ONE QUARTER BLOCK"}},
    {0x6B, {"BOX DRAWINGS LIGHT VERTICAL AND RIGHT"}},
    {0x6C, {"QUADRANT LOWER RIGHT"}},
    {0x6D, {"BOX DRAWINGS LIGHT UP AND RIGHT"}},
    {0x6E, {"BOX DRAWINGS LIGHT DOWN AND LEFT"}},
    {0x6F, {"LOWER ONE QUARTER BLOCK"}},
    {0x70, {"BOX DRAWINGS LIGHT DOWN AND RIGHT"}},
    {0x71, {"BOX DRAWINGS LIGHT UP AND HORIZONTAL"}},
    {0x72, {"BOX DRAWINGS LIGHT DOWN AND HORIZONTAL"}},
    {0x73, {"BOX DRAWINGS LIGHT VERTICAL AND LEFT"}},
    {0x74, {"LEFT ONE QUARTER BLOCK"}},
    {0x75, {"LEFT THREE EIGHTHS BLOCK"}},
    {0x76, {"RIGHT THREE EIGHTHS BLOCK"}},
    {0x77, {"UPPER ONE QUARTER BLOCK"}},
    {0x78, {"UPPER THREE EIGHTHS BLOCK"}},
    {0x79, {"LOWER THREE EIGHTHS BLOCK"}},
    {0x7A, {"RIGHT AND LOWER ONE EIGHTH BLOCK", "CHECK MARK"}},
    {0x7B, {"QUADRANT LOWER LEFT"}},
    {0x7C, {"QUADRANT UPPER RIGHT"}},
    {0x7D, {"BOX DRAWINGS LIGHT UP AND LEFT"}},
    {0x7E, {"QUADRANT UPPER LEFT"}},
    {0x7F, {"QUADRANT UPPER LEFT AND LOWER RIGHT"}},
};

// Which screen code each PETSCII range shows, as listed in quote mode: {first, last, first
// screen code}. FF stands alone.
constexpr std::array<std::array<int, 3>, 8> kPetsciiRanges = {{
    {0x00, 0x1F, 0x80}, {0x20, 0x3F, 0x20}, {0x40, 0x5F, 0x00}, {0x60, 0x7F, 0x40},
    {0x80, 0x9F, 0xC0}, {0xA0, 0xBF, 0x60}, {0xC0, 0xDF, 0x40}, {0xE0, 0xFE, 0x60},
}};
// clang-format on

std::string ExpectedName(int screenCode, CharacterSet set) {
    const int code = screenCode & 0x7F;
    const bool lowerUpper = set == CharacterSet::LowerUpper;
    if (code >= 0x01 && code <= 0x1A)
        return std::string(lowerUpper ? "LATIN SMALL LETTER " : "LATIN CAPITAL LETTER ") +
               static_cast<char>('A' + code - 1);
    if (lowerUpper && code >= 0x41 && code <= 0x5A)
        return std::string("LATIN CAPITAL LETTER ") + static_cast<char>('A' + code - 0x41);
    const ScreenCodeNames& names = kChart.at(code);
    return lowerUpper && names.lowerUpper ? names.lowerUpper : names.graphics;
}

int ExpectedScreenCode(int petscii) {
    if (petscii == 0xFF)
        return 0x5E;
    for (const auto& [first, last, screen] : kPetsciiRanges) {
        if (petscii >= first && petscii <= last)
            return screen + petscii - first;
    }
    return -1;
}

std::string Hex(int value) {
    std::ostringstream out;
    out << std::hex << std::uppercase << value;
    return out.str();
}

TEST(CommodoreChars, EveryCodeOfBothSetsIsTheChartsCharacter) {
    const std::map<char32_t, std::string> names = ReadUnicodeNames();
    if (names.empty())
        GTEST_SKIP() << kUnicodeData << " is missing (package unicode-data)";
    for (const CharacterSet set : {CharacterSet::Graphics, CharacterSet::LowerUpper}) {
        const char* setName = set == CharacterSet::Graphics ? "graphics" : "lower/upper";
        for (int screen = 0; screen < 256; ++screen) {
            const CommodoreGlyph glyph = ScreenCodeGlyph(static_cast<uint8_t>(screen), set);
            const auto name = names.find(glyph.code);
            ASSERT_NE(name, names.end()) << "screen code " << Hex(screen) << " maps to unnamed U+"
                                         << Hex(static_cast<int>(glyph.code));
            EXPECT_EQ(name->second, ExpectedName(screen, set))
                << setName << " screen code " << Hex(screen);
            EXPECT_EQ(glyph.reverse, screen >= 0x80) << "screen code " << Hex(screen);
        }
        for (int petscii = 0; petscii < 256; ++petscii) {
            const int screen = ExpectedScreenCode(petscii);
            EXPECT_EQ(PetsciiScreenCode(static_cast<uint8_t>(petscii)), screen)
                << "PETSCII " << Hex(petscii);
            const CommodoreGlyph glyph = PetsciiGlyph(static_cast<uint8_t>(petscii), set);
            EXPECT_EQ(names.at(glyph.code), ExpectedName(screen, set))
                << setName << " PETSCII " << Hex(petscii);
            EXPECT_EQ(glyph.reverse, screen >= 0x80) << "PETSCII " << Hex(petscii);
        }
    }
}

TEST(CommodoreChars, ReverseRunsAreMarkedAndLineBreaksKept) {
    using platform::kReverseOff;
    using platform::kReverseOn;
    // PETSCII: A, CLR (93: a reverse heart, or S in the lower/upper set), RVS ON (12: reverse R),
    // return, shifted A (the spade in the graphics set).
    const uint8_t petscii[] = {0x41, 0x93, 0x12, 0x0D, 0x61};
    EXPECT_EQ(PetsciiGlyphText(petscii, CharacterSet::Graphics),
              std::string("A") + kReverseOn + "\u2665R" + kReverseOff + "\r\n\u2660");
    EXPECT_EQ(PetsciiGlyphText(petscii, CharacterSet::LowerUpper),
              std::string("a") + kReverseOn + "Sr" + kReverseOff + "\r\nA");
    // Screen codes: reverse A, blank, 1F ends the line as in the plain view.
    const uint8_t screen[] = {0x81, 0x20, 0x1F, 0xE0};
    EXPECT_EQ(ScreenCodeGlyphText(screen, CharacterSet::Graphics),
              std::string(1, kReverseOn) + "A" + kReverseOff + " \r\n" + kReverseOn + "\u00A0" +
                  kReverseOff);
}

TEST(CommodoreChars, HexDumpColumnsCloseTheirReverseRuns) {
    const uint8_t data[] = {0x01, 0x41, 0x60, 0xA0, 0x81};
    const std::string dump = HexDumpGlyphText(data, 0x1000, CharacterSet::Graphics);
    const std::string plain = HexDumpText(data, 0x1000, false);
    // The offsets and bytes as in the plain dump; each column's runs end inside the column, and
    // the PETSCII column is padded by characters.
    const size_t bar = plain.rfind("| ", plain.rfind(" | ") - 1);
    ASSERT_NE(bar, std::string::npos);
    const std::string on(1, platform::kReverseOn);
    const std::string off(1, platform::kReverseOff);
    EXPECT_EQ(dump, plain.substr(0, bar) + "| " + on + "A" + off + "A\u2500\u00A0" + on + "\u2660" +
                        off + "    | A\u2660\u00A0" + on + " A" + off);
}

}  // namespace
}  // namespace varnello::render
