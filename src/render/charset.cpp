// Byte-to-character tables for Commodore text. Graphic symbols and control codes show as '.'.
// clang-format off
#include "render/charset.h"

namespace varnello::render {

namespace {
constexpr char32_t kPound = U'\u00A3';
constexpr char32_t kUpArrow = U'\u2191';
constexpr char32_t kLeftArrow = U'\u2190';
constexpr char32_t kPi = U'\u03C0';
constexpr char32_t kRoot = U'\u221A';
}  // namespace

// Upper/lower-case character set: 41-5A lower case, 61-7A and C1-DA capitals.
const char32_t PetsciiTable[256] = {
    //       +0          +1          +2          +3          +4          +5          +6          +7
    /* 00 */ U'.',       U'.',       U'.',       U'.',       U'.',       U'.',       U'.',       U'.',
    /* 08 */ U'.',       U'.',       U'.',       U'.',       U'.',       U'.',       U'.',       U'.',
    /* 10 */ U'.',       U'.',       U'.',       U'.',       U'.',       U'.',       U'.',       U'.',
    /* 18 */ U'.',       U'.',       U'.',       U'.',       U'.',       U'.',       U'.',       U'.',
    /* 20 */ U' ',       U'!',       U'"',       U'#',       U'$',       U'%',       U'&',       U'\'',
    /* 28 */ U'(',       U')',       U'*',       U'+',       U',',       U'-',       U'.',       U'/',
    /* 30 */ U'0',       U'1',       U'2',       U'3',       U'4',       U'5',       U'6',       U'7',
    /* 38 */ U'8',       U'9',       U':',       U';',       U'<',       U'=',       U'>',       U'?',
    /* 40 */ U'@',       U'a',       U'b',       U'c',       U'd',       U'e',       U'f',       U'g',
    /* 48 */ U'h',       U'i',       U'j',       U'k',       U'l',       U'm',       U'n',       U'o',
    /* 50 */ U'p',       U'q',       U'r',       U's',       U't',       U'u',       U'v',       U'w',
    /* 58 */ U'x',       U'y',       U'z',       U'[',       kPound,     U']',       kUpArrow,   kLeftArrow,
    /* 60 */ U'-',       U'A',       U'B',       U'C',       U'D',       U'E',       U'F',       U'G',
    /* 68 */ U'H',       U'I',       U'J',       U'K',       U'L',       U'M',       U'N',       U'O',
    /* 70 */ U'P',       U'Q',       U'R',       U'S',       U'T',       U'U',       U'V',       U'W',
    /* 78 */ U'X',       U'Y',       U'Z',       U'.',       U'.',       U'|',       U'.',       U'.',
    /* 80 */ U'.',       U'.',       U'.',       U'.',       U'.',       U'.',       U'.',       U'.',
    /* 88 */ U'.',       U'.',       U'.',       U'.',       U'.',       U'.',       U'.',       U'.',
    /* 90 */ U'.',       U'.',       U'.',       U'.',       U'.',       U'.',       U'.',       U'.',
    /* 98 */ U'.',       U'.',       U'.',       U'.',       U'.',       U'.',       U'.',       U'.',
    /* A0 */ U' ',       U'.',       U'.',       U'.',       U'.',       U'.',       U'.',       U'.',
    /* A8 */ U'.',       U'.',       U'.',       U'.',       U'.',       U'.',       U'.',       U'.',
    /* B0 */ U'.',       U'.',       U'.',       U'.',       U'.',       U'.',       U'.',       U'.',
    /* B8 */ U'.',       U'.',       U'.',       U'.',       U'.',       U'.',       U'.',       U'.',
    /* C0 */ U'-',       U'A',       U'B',       U'C',       U'D',       U'E',       U'F',       U'G',
    /* C8 */ U'H',       U'I',       U'J',       U'K',       U'L',       U'M',       U'N',       U'O',
    /* D0 */ U'P',       U'Q',       U'R',       U'S',       U'T',       U'U',       U'V',       U'W',
    /* D8 */ U'X',       U'Y',       U'Z',       U'.',       U'.',       U'|',       U'.',       U'.',
    /* E0 */ U' ',       U'.',       U'.',       U'.',       U'.',       U'.',       U'.',       U'.',
    /* E8 */ U'.',       U'.',       U'.',       U'.',       U'.',       U'.',       U'.',       U'.',
    /* F0 */ U'.',       U'.',       U'.',       U'.',       U'.',       U'.',       U'.',       U'.',
    /* F8 */ U'.',       U'.',       U'.',       U'.',       U'.',       U'.',       U'.',       U'.',
};

// GEOS text: the case of every letter exchanged; 7E, DE and FF are pi.
const char32_t PetsciiSwappedTable[256] = {
    //       +0          +1          +2          +3          +4          +5          +6          +7
    /* 00 */ U'.',       U'.',       U'.',       U'.',       U'.',       U'.',       U'.',       U'.',
    /* 08 */ U'.',       U'.',       U'.',       U'.',       U'.',       U'.',       U'.',       U'.',
    /* 10 */ U'.',       U'.',       U'.',       U'.',       U'.',       U'.',       U'.',       U'.',
    /* 18 */ U'.',       U'.',       U'.',       U'.',       U'.',       U'.',       U'.',       U'.',
    /* 20 */ U' ',       U'!',       U'"',       U'#',       U'$',       U'%',       U'&',       U'\'',
    /* 28 */ U'(',       U')',       U'*',       U'+',       U',',       U'-',       U'.',       U'/',
    /* 30 */ U'0',       U'1',       U'2',       U'3',       U'4',       U'5',       U'6',       U'7',
    /* 38 */ U'8',       U'9',       U':',       U';',       U'<',       U'=',       U'>',       U'?',
    /* 40 */ U'@',       U'A',       U'B',       U'C',       U'D',       U'E',       U'F',       U'G',
    /* 48 */ U'H',       U'I',       U'J',       U'K',       U'L',       U'M',       U'N',       U'O',
    /* 50 */ U'P',       U'Q',       U'R',       U'S',       U'T',       U'U',       U'V',       U'W',
    /* 58 */ U'X',       U'Y',       U'Z',       U'[',       kPound,     U']',       kUpArrow,   kLeftArrow,
    /* 60 */ U'-',       U'a',       U'b',       U'c',       U'd',       U'e',       U'f',       U'g',
    /* 68 */ U'h',       U'i',       U'j',       U'k',       U'l',       U'm',       U'n',       U'o',
    /* 70 */ U'p',       U'q',       U'r',       U's',       U't',       U'u',       U'v',       U'w',
    /* 78 */ U'x',       U'y',       U'z',       U'.',       U'.',       U'|',       kPi,        U'.',
    /* 80 */ U'.',       U'.',       U'.',       U'.',       U'.',       U'.',       U'.',       U'.',
    /* 88 */ U'.',       U'.',       U'.',       U'.',       U'.',       U'.',       U'.',       U'.',
    /* 90 */ U'.',       U'.',       U'.',       U'.',       U'.',       U'.',       U'.',       U'.',
    /* 98 */ U'.',       U'.',       U'.',       U'.',       U'.',       U'.',       U'.',       U'.',
    /* A0 */ U' ',       U'.',       U'.',       U'.',       U'.',       U'.',       U'.',       U'.',
    /* A8 */ U'.',       U'.',       U'.',       U'.',       U'.',       U'.',       U'.',       U'.',
    /* B0 */ U'.',       U'.',       U'.',       U'.',       U'.',       U'.',       U'.',       U'.',
    /* B8 */ U'.',       U'.',       U'.',       U'.',       U'.',       U'.',       U'.',       U'.',
    /* C0 */ U'-',       U'a',       U'b',       U'c',       U'd',       U'e',       U'f',       U'g',
    /* C8 */ U'h',       U'i',       U'j',       U'k',       U'l',       U'm',       U'n',       U'o',
    /* D0 */ U'p',       U'q',       U'r',       U's',       U't',       U'u',       U'v',       U'w',
    /* D8 */ U'x',       U'y',       U'z',       U'.',       U'.',       U'|',       kPi,        U'.',
    /* E0 */ U' ',       U'.',       U'.',       U'.',       U'.',       U'.',       U'.',       U'.',
    /* E8 */ U'.',       U'.',       U'.',       U'.',       U'.',       U'.',       U'.',       U'.',
    /* F0 */ U'.',       U'.',       U'.',       U'.',       U'.',       U'.',       U'.',       U'.',
    /* F8 */ U'.',       U'.',       U'.',       U'.',       U'.',       U'.',       U'.',       kPi,
};

// Indexed by the screen code AND 7F.
const char32_t ScreenCodeTable[128] = {
    //       +0          +1          +2          +3          +4          +5          +6          +7
    /* 00 */ U'@',       U'a',       U'b',       U'c',       U'd',       U'e',       U'f',       U'g',
    /* 08 */ U'h',       U'i',       U'j',       U'k',       U'l',       U'm',       U'n',       U'o',
    /* 10 */ U'p',       U'q',       U'r',       U's',       U't',       U'u',       U'v',       U'w',
    /* 18 */ U'x',       U'y',       U'z',       U'[',       kPound,     U']',       kUpArrow,   kLeftArrow,
    /* 20 */ U' ',       U'!',       U'"',       U'#',       U'$',       U'%',       U'&',       U'\'',
    /* 28 */ U'(',       U')',       U'*',       U'+',       U',',       U'-',       U'.',       U'/',
    /* 30 */ U'0',       U'1',       U'2',       U'3',       U'4',       U'5',       U'6',       U'7',
    /* 38 */ U'8',       U'9',       U':',       U';',       U'<',       U'=',       U'>',       U'?',
    /* 40 */ U'-',       U'A',       U'B',       U'C',       U'D',       U'E',       U'F',       U'G',
    /* 48 */ U'H',       U'I',       U'J',       U'K',       U'L',       U'M',       U'N',       U'O',
    /* 50 */ U'P',       U'Q',       U'R',       U'S',       U'T',       U'U',       U'V',       U'W',
    /* 58 */ U'X',       U'Y',       U'Z',       U'.',       U'.',       U'|',       U'.',       U'.',
    /* 60 */ U' ',       U'.',       U'.',       U'.',       U'.',       U'.',       U'.',       U'.',
    /* 68 */ U'.',       U'.',       U'.',       U'.',       U'.',       U'.',       U'.',       U'.',
    /* 70 */ U'.',       U'.',       U'.',       U'.',       U'.',       U'.',       U'.',       U'.',
    /* 78 */ U'.',       U'.',       kRoot,      U'.',       U'.',       U'.',       U'.',       U'.',
};

}  // namespace varnello::render
