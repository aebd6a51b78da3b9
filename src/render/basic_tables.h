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
// Characters beyond ASCII: \u00A3 pound, \u2191 up arrow, \u2190 left arrow, \u03C0 pi.
extern const std::array<std::string_view, 256> PetsciiNames;

// True when `text` is one character (one UTF-8 sequence), such as "a" or "\u00A3".
bool IsOneCharacter(std::string_view text);

// Keywords of more than one byte show in blue, the up arrow among them. The pages have always
// written the comparison signs as entities, more than one byte, so they are blue too; the other
// one-character operators (+ - * / =) are plain.
inline bool IsBlueKeyword(std::string_view keyword) {
    return keyword.size() > 1 || keyword == "<" || keyword == ">";
}

// Opens every listing page.
extern const std::string_view BasicPageHead;
// Shown instead of a listing when the bytes are not a BASIC program.
extern const std::string_view BasicFailurePage;

}  // namespace varnello::render
