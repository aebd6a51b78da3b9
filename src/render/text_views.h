// The PETSCII and ScrCode text views: a file's bytes read as text, one character per byte.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "render/commodore_chars.h"

namespace varnello::render {

// Screen codes: the byte 1F (the left arrow) ends a line; every other byte shows the character
// of its code AND 7F. Line breaks are "\r\n".
std::string ScreenCodeText(std::span<const uint8_t> data);

// PETSCII: 09 is a tab, 0D and 8D end a line ("\r\n"); every other byte shows its character,
// from the GEOS table when `swappedPetscii` is set. No byte is dropped.
std::string PetsciiText(std::span<const uint8_t> data, bool swappedPetscii);

// The same two views with every character as the machine draws it in `set` (graphic symbols,
// reverse video between platform::kReverseOn and kReverseOff), with the same line breaks. The
// PETSCII view shows control codes as quote mode does, 09 included.
std::string ScreenCodeGlyphText(std::span<const uint8_t> data, CharacterSet set);
std::string PetsciiGlyphText(std::span<const uint8_t> data, CharacterSet set);

}  // namespace varnello::render
