// The glyph the machine draws for a PETSCII byte in a directory listing, for front ends that
// draw the machine's characters themselves.
#pragma once

#include <cstdint>

namespace varnello::viewer {

struct CharacterGlyph {
    char32_t code = U' ';  // the Unicode character of the glyph
    bool reverse = false;  // drawn in reverse video
};

// `lowerUpper` picks the lower/upper case set instead of the graphics set.
CharacterGlyph PetsciiCharacter(uint8_t petscii, bool lowerUpper);

}  // namespace varnello::viewer
