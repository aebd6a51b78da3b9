// Character-based graphics as pictures: PETSCII screens, character sets and sprites.
//
// What a file is taken for, in this order (names compared without case; a PETSCII name's shifted
// letters count as letters):
//  1. Sprites, when the name ends in ".spr", ".mob" or ".mbf" or holds "sprite", and the file
//     holds at least one sprite's 63 bytes. Records are 64 bytes (63 of pixels, one spare);
//     63-byte records when the length is a multiple of 63 and not of 64.
//  2. A character set, when the name ends in ".fnt", ".fnb" or ".chr" or holds "font" or
//     "charset", and the length is that of 64, 128, 256 or 512 characters (512, 1024, 2048 or
//     4096 bytes) with at most kCharsetSpareBytes more; a shorter file is the smallest of these
//     sizes it fits, drawn as far as it goes and not complete.
//  3. A PETSCII screen: 1,000 bytes of screen codes, or 2,000 (screen codes and colour RAM), when
//     the name ends in ".pet" or ".scr" or holds "petscii" or "screen", or the file loads at
//     $0400 (the screen of the machine's start), or it is 2,000 bytes loaded at a 1 KB boundary
//     (where the video chip can find a screen) with one half holding only colours (0-15). Named
//     or at $0400, a file that ends within its last line (saved with an end address one short,
//     say) is a screen too, not complete.
//  4. A character set without a name hint: 2,048 or 4,096 bytes (at most kCharsetSpareBytes more)
//     loaded at a 2 KB boundary that the video chip reads as RAM (not $1000, $1800, $9000 or
//     $9800, where it sees the character ROM, and not $0000, $D000 or $D800), whose space
//     (screen code 32) is blank, as a font's is and machine code's bytes there are not.
//  5. Sprites without a name hint: loaded at $0340, $0380 or $03C0 (the sprite blocks 13-15 in
//     the tape buffer), whole records ending by $0400.
// Anything else is no picture: a program or data file whose length happens to fit is not taken
// for one without its load address or its name saying so.
//
// Character sets and sprites are multicolour when the name holds "multi"; their content is not
// guessed (the hires drawing shows any file's bits faithfully).
#pragma once

#include <cstddef>
#include <optional>

#include "render/picture.h"

namespace varnello::render {

// Bytes a character set file may hold after its characters (an editor's colours or padding).
constexpr size_t kCharsetSpareBytes = 8;

// The picture a file holds when it is a PETSCII screen, a character set or sprites; nothing when
// it fits none of them. `lowerUpper` picks the machine's lower/upper case characters for a
// screen, `glyphs` draws them.
//
// A screen is 40 x 25 cells of 8 x 16 pixels (320 x 400), each screen code's character from
// `glyphs`, codes 80-FF in reverse video; ink from the colour RAM's low nibbles when the file
// holds them (after the screen codes, or before them when the first 1,000 bytes are all below
// 16 and the others are not), else light blue, on the start screen's blue. A character set is a
// grid of 16 characters a row, 8 x 8 pixels each with a one-pixel dark grey gap between them,
// the second set of a 4,096-byte file below the first; sprites are 24 x 21 pixels, eight a row
// with the same gaps. Hires ink is white on black; multicolour bit pairs 00, 01, 10 and 11 are
// black, grey, light grey and white.
std::optional<IndexedPicture> DecodeCharacterPicture(const PictureInput& file, bool lowerUpper,
                                                     const GlyphSource& glyphs);

}  // namespace varnello::render
