// Recognition of the BASIC extension keywords: which dialect a token belongs to, decided from
// the token's bytes and the program's base address.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace varnello::render {

inline constexpr std::string_view SuperExpanderVicTitle = "Super Expander program (VIC-20)";
inline constexpr std::string_view SuperExpanderC64Title = "Super Expander program (C64)";
inline constexpr std::string_view SimonsBasicTitle = "SIMONs' BASIC program";
inline constexpr std::string_view FastAssemblerTitle = "Fast Assembler program";

// The byte 0x06 (CTRL left arrow), written in or out of quotes as "{CTRL \u2190}" with the name
// in red.
inline constexpr uint8_t CtrlLeftArrowByte = 0x06;
inline constexpr std::string_view CtrlLeftArrowName = "CTRL \u2190";

// A dialect token whose conditions hold. The keyword may be empty: the title is still written,
// but the byte is then no keyword.
struct DialectMatch {
    std::string_view keyword;
    std::string_view title;
};

// Super Expander (VIC-20): a single byte 0xCC-0xDD outside quotes, for the VIC-20 bases.
std::optional<DialectMatch> MatchVicSingleByte(uint8_t c, long base);

// The dialect pairs: 0x64 and 0x65 (Simons' BASIC), 0x90 (Fast Assembler) and 0xFE (Super
// Expander C64), the last tried before the BASIC 7.0 and Epyx meanings of 0xFE.
std::optional<DialectMatch> MatchDialectPair(uint8_t c, uint8_t c1, long base);

// The BASIC 7.0 pairs 0xCE xx and 0xFE xx (with the Epyx 0xFE table in Epyx mode); empty when
// the pair is no keyword.
std::string_view Basic7PairKeyword(uint8_t c, uint8_t c1, bool epyxMode);

// The single-byte keyword 0x80-0xFD of BASIC V2.0 / 7.0, or of Epyx BASIC in Epyx mode.
std::string_view SingleByteKeyword(uint8_t c, bool epyxMode);

}  // namespace varnello::render
