// The character generator's glyphs as Unicode characters, laid out as the screen-code charts:
// eight codes a line. Codes 80-FF repeat 00-7F in reverse video.
// clang-format off
#include "render/commodore_chars.h"

#include "platform/reverse_text.h"
#include "platform/text.h"

namespace varnello::render {

// Upper case and graphics, the set the machine starts in.
const char32_t kScreenGraphics[128] = {
    //       +0         +1         +2         +3         +4         +5         +6         +7
    /* 00 */ U'@',      U'A',      U'B',      U'C',      U'D',      U'E',      U'F',      U'G',
    /* 08 */ U'H',      U'I',      U'J',      U'K',      U'L',      U'M',      U'N',      U'O',
    /* 10 */ U'P',      U'Q',      U'R',      U'S',      U'T',      U'U',      U'V',      U'W',
    /* 18 */ U'X',      U'Y',      U'Z',      U'[',      U'\u00A3', U']',      U'\u2191', U'\u2190',
    /* 20 */ U' ',      U'!',      U'"',      U'#',      U'$',      U'%',      U'&',      U'\'',
    /* 28 */ U'(',      U')',      U'*',      U'+',      U',',      U'-',      U'.',      U'/',
    /* 30 */ U'0',      U'1',      U'2',      U'3',      U'4',      U'5',      U'6',      U'7',
    /* 38 */ U'8',      U'9',      U':',      U';',      U'<',      U'=',      U'>',      U'?',
    /* 40 */ U'\u2500', U'\u2660', U'\U0001FB72', U'\U0001FB78', U'\U0001FB77', U'\U0001FB76', U'\U0001FB7A', U'\U0001FB71',
    /* 48 */ U'\U0001FB74', U'\u256E', U'\u2570', U'\u256F', U'\U0001FB7C', U'\u2572', U'\u2571', U'\U0001FB7D',
    /* 50 */ U'\U0001FB7E', U'\u25CF', U'\U0001FB7B', U'\u2665', U'\U0001FB70', U'\u256D', U'\u2573', U'\u25CB',
    /* 58 */ U'\u2663', U'\U0001FB75', U'\u2666', U'\u253C', U'\U0001FB8C', U'\u2502', U'\u03C0', U'\u25E5',
    /* 60 */ U'\u00A0', U'\u258C', U'\u2584', U'\u2594', U'\u2581', U'\u258F', U'\u2592', U'\u2595',
    /* 68 */ U'\U0001FB8F', U'\u25E4', U'\U0001FB87', U'\u251C', U'\u2597', U'\u2514', U'\u2510', U'\u2582',
    /* 70 */ U'\u250C', U'\u2534', U'\u252C', U'\u2524', U'\u258E', U'\u258D', U'\U0001FB88', U'\U0001FB82',
    /* 78 */ U'\U0001FB83', U'\u2583', U'\U0001FB7F', U'\u2596', U'\u259D', U'\u2518', U'\u2598', U'\u259A',
};

// Lower and upper case: small letters at 01-1A, capitals at 41-5A, and four glyphs of their own
// (5E, 5F, 69, 7A).
const char32_t kScreenLowerUpper[128] = {
    //       +0         +1         +2         +3         +4         +5         +6         +7
    /* 00 */ U'@',      U'a',      U'b',      U'c',      U'd',      U'e',      U'f',      U'g',
    /* 08 */ U'h',      U'i',      U'j',      U'k',      U'l',      U'm',      U'n',      U'o',
    /* 10 */ U'p',      U'q',      U'r',      U's',      U't',      U'u',      U'v',      U'w',
    /* 18 */ U'x',      U'y',      U'z',      U'[',      U'\u00A3', U']',      U'\u2191', U'\u2190',
    /* 20 */ U' ',      U'!',      U'"',      U'#',      U'$',      U'%',      U'&',      U'\'',
    /* 28 */ U'(',      U')',      U'*',      U'+',      U',',      U'-',      U'.',      U'/',
    /* 30 */ U'0',      U'1',      U'2',      U'3',      U'4',      U'5',      U'6',      U'7',
    /* 38 */ U'8',      U'9',      U':',      U';',      U'<',      U'=',      U'>',      U'?',
    /* 40 */ U'\u2500', U'A',      U'B',      U'C',      U'D',      U'E',      U'F',      U'G',
    /* 48 */ U'H',      U'I',      U'J',      U'K',      U'L',      U'M',      U'N',      U'O',
    /* 50 */ U'P',      U'Q',      U'R',      U'S',      U'T',      U'U',      U'V',      U'W',
    /* 58 */ U'X',      U'Y',      U'Z',      U'\u253C', U'\U0001FB8C', U'\u2502', U'\U0001FB96', U'\U0001FB98',
    /* 60 */ U'\u00A0', U'\u258C', U'\u2584', U'\u2594', U'\u2581', U'\u258F', U'\u2592', U'\u2595',
    /* 68 */ U'\U0001FB8F', U'\U0001FB99', U'\U0001FB87', U'\u251C', U'\u2597', U'\u2514', U'\u2510', U'\u2582',
    /* 70 */ U'\u250C', U'\u2534', U'\u252C', U'\u2524', U'\u258E', U'\u258D', U'\U0001FB88', U'\U0001FB82',
    /* 78 */ U'\U0001FB83', U'\u2583', U'\u2713', U'\u2596', U'\u259D', U'\u2518', U'\u2598', U'\u259A',
};
// clang-format on

uint8_t PetsciiScreenCode(uint8_t petscii) {
    switch (petscii >> 5) {
        case 0:  // 00-1F: control codes, shown reversed in quote mode
            return petscii | 0x80;
        case 1:  // 20-3F: blank, digits and punctuation
            return petscii;
        case 2:  // 40-5F: @, letters, [ £ ] ↑ ←
            return petscii & 0x1F;
        case 3:  // 60-7F: graphics (the shifted letters)
            return petscii & 0x5F;
        case 4:  // 80-9F: control codes, shown reversed in quote mode
            return (petscii & 0x1F) | 0xC0;
        case 5:  // A0-BF: the Commodore-key graphics
            return (petscii & 0x1F) | 0x60;
        case 6:  // C0-DF: the same as 60-7F
            return petscii & 0x5F;
        default:  // E0-FE: the same as A0-BE; FF is pi
            return petscii == 0xFF ? 0x5E : (petscii & 0x1F) | 0x60;
    }
}

CommodoreGlyph ScreenCodeGlyph(uint8_t screenCode, CharacterSet set) {
    const char32_t* table = set == CharacterSet::Graphics ? kScreenGraphics : kScreenLowerUpper;
    return {table[screenCode & 0x7F], (screenCode & 0x80) != 0};
}

void GlyphWriter::Put(CommodoreGlyph glyph) {
    if (glyph.reverse != reverse_) {
        out_ += glyph.reverse ? platform::kReverseOn : platform::kReverseOff;
        reverse_ = glyph.reverse;
    }
    platform::AppendUtf8(out_, glyph.code);
}

void GlyphWriter::Close() {
    if (reverse_)
        out_ += platform::kReverseOff;
    reverse_ = false;
}

std::string PetsciiGlyphText(const uint8_t* bytes, size_t count, CharacterSet set) {
    std::string text;
    GlyphWriter writer(text);
    for (size_t i = 0; i < count; ++i) {
        writer.Put(PetsciiGlyph(bytes[i], set));
    }
    writer.Close();
    return text;
}

}  // namespace varnello::render
