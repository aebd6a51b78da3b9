// Keyword tables of Vision BASIC: its own single-byte keywords and three two-byte groups.
// Single bytes 0x80-0xCA are the BASIC V2.0 keywords of BasicTokens.
#pragma once

#include <string_view>

namespace varnello::render {

// Single-byte keywords 0xCB-0xFB.
extern const std::string_view VisionTokens[49];
// Second bytes 0x80-0xBC after the prefix 0xFC.
extern const std::string_view VisionFCTokens[61];
// Second bytes 0x80-0xB7 after the prefix 0xFE: the 6502 mnemonics in alphabetical order.
extern const std::string_view VisionMnemonics[56];
// Second bytes 0x80-0x8F after the prefix 0xFF.
extern const std::string_view VisionFFTokens[16];

}  // namespace varnello::render
