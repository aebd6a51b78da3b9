// The HEX/ASCII view: eight bytes a line with a PETSCII column and a screen-code column.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "render/commodore_chars.h"

namespace varnello::render {

// `data` holds the file's data bytes only (never its load address); empty when there are none.
// `start` is the address of the first data byte, shown in the offset column (not wrapped at
// 16 bits). `swappedPetscii` selects the GEOS character table for the PETSCII column.
// Lines end with "\r\n". A last partial line is padded so that its bars line up and has no
// line break; otherwise the text ends with the offset prefix of an empty line.
std::string HexDumpText(std::span<const uint8_t> data, int start, bool swappedPetscii);

// The same dump with both text columns as the machine draws them in `set`; reverse video
// between platform::kReverseOn and kReverseOff.
std::string HexDumpGlyphText(std::span<const uint8_t> data, int start, CharacterSet set);

}  // namespace varnello::render
