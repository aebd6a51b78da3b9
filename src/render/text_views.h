// The PETSCII and ScrCode text views: a file's bytes read as text, one character per byte.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace varnello::render {

// Screen codes: the byte 1F (the left arrow) ends a line; every other byte shows the character
// of its code AND 7F. Line breaks are "\r\n".
std::string ScreenCodeText(std::span<const uint8_t> data);

// PETSCII: 09 is a tab, 0D and 8D end a line ("\r\n"); every other byte shows its character,
// from the GEOS table when `swappedPetscii` is set. No byte is dropped.
std::string PetsciiText(std::span<const uint8_t> data, bool swappedPetscii);

}  // namespace varnello::render
