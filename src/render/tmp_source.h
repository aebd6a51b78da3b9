// Turbo Macro Pro saved sources: the tokenised editor memory turned back into assembler text.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace varnello::render {

// `file` holds the whole file, its two-byte load address first. Returns the source text, every
// line ending in "\n": labels at column 0, mnemonics and pseudo-ops from column 9. Returns
// nothing when the bytes are not a saved source or hold a token this decoder does not know.
std::optional<std::string> DecodeTurboMacroProSource(std::span<const uint8_t> file);

}  // namespace varnello::render
