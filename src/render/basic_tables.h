// Keyword tables, character names and page frames shared by the BASIC listings.
#pragma once

#include <array>
#include <string_view>

namespace varnello::render {

// Single-byte keywords 0x80-0xFD: 0x80-0xCB BASIC V2.0, 0xCC-0xFD BASIC 7.0.
extern const std::string_view BasicTokens[126];
// Second bytes 0x00-0x0A after the prefix 0xCE.
extern const std::string_view BasicCETokens[11];
// Second bytes 0x00-0x26 after the prefix 0xFE.
extern const std::string_view BasicFETokens[39];
// The text of every byte value in a listing: a character or the name of a control code.
extern const std::array<std::string_view, 256> PetsciiNames;

// Opens every listing page.
extern const std::string_view BasicPageHead;
// Shown instead of a listing when the bytes are not a BASIC program.
extern const std::string_view BasicFailurePage;

}  // namespace varnello::render
