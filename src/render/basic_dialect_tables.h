// Keyword tables of the BASIC extensions whose tokens the listing recognises.
#pragma once

#include <string_view>

namespace varnello::render {

// Super Expander (VIC-20): single bytes 0xCC-0xDD.
extern const std::string_view SuperExpanderVicTokens[18];
// Super Expander (C64): second bytes 0x80-0x9F after the prefix 0xFE.
extern const std::string_view SuperExpanderC64Tokens[32];
// Simons' BASIC: second bytes 0x00-0x80 after the prefix 0x64.
extern const std::string_view Simons64Tokens[129];
// Simons' BASIC: second bytes 0x00-0x68 after the prefix 0x65.
extern const std::string_view Simons65Tokens[105];
// Fast Assembler sources: second bytes 0x80-0xBF after the prefix 0x90.
extern const std::string_view FastAssemblerTokens[64];
// Epyx Toolkit BASIC: the BASIC V2.0 single bytes 0x80-0xCB with 0x92 replaced, and its own
// single bytes 0xCC-0xFD.
extern const std::string_view EpyxCharToken;
extern const std::string_view EpyxTokens[50];
// Epyx Toolkit BASIC: second bytes 0x00-0x14 after the prefix 0xFE.
extern const std::string_view EpyxFETokens[21];

}  // namespace varnello::render
