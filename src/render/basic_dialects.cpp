#include "render/basic_dialects.h"

#include "render/basic_dialect_tables.h"
#include "render/basic_listing.h"
#include "render/basic_tables.h"

namespace varnello::render {

std::optional<DialectMatch> MatchVicSingleByte(uint8_t c, long base) {
    const bool vicBase = base == 0x0401 || base == 0x1201 || base == 0x2001;
    if (!vicBase || c < 0xCC || c > 0xDD) {
        return std::nullopt;
    }
    return DialectMatch{SuperExpanderVicTokens[c - 0xCC], SuperExpanderVicTitle};
}

std::optional<DialectMatch> MatchDialectPair(uint8_t c, uint8_t c1, long base) {
    if (c == 0x64 && c1 <= 0x80 && base == 0x0801) {
        return DialectMatch{Simons64Tokens[c1], SimonsBasicTitle};
    }
    if (c == 0x65 && c1 <= 0x68 && base == 0x0801) {
        return DialectMatch{Simons65Tokens[c1], SimonsBasicTitle};
    }
    if (c == 0x90 && c1 >= 0x80 && c1 <= 0xBF && base == kFastAssemblerLoadAddress) {
        return DialectMatch{FastAssemblerTokens[c1 - 0x80], FastAssemblerTitle};
    }
    if (c == 0xFE && c1 >= 0x80 && c1 <= 0x9F && base == 0x0801) {
        return DialectMatch{SuperExpanderC64Tokens[c1 - 0x80], SuperExpanderC64Title};
    }
    return std::nullopt;
}

std::string_view Basic7PairKeyword(uint8_t c, uint8_t c1, bool epyxMode) {
    if (c == 0xCE && c1 < 0x0B) {
        return BasicCETokens[c1];
    }
    if (c == 0xFE) {
        if (epyxMode) {
            return c1 <= 0x14 ? EpyxFETokens[c1] : std::string_view();
        }
        return c1 < 0x27 ? BasicFETokens[c1] : std::string_view();
    }
    return {};
}

std::string_view SingleByteKeyword(uint8_t c, bool epyxMode) {
    if (c < 0x80 || c > 0xFD) {
        return {};
    }
    if (epyxMode && c >= 0xCC)
        return EpyxTokens[c - 0xCC];
    if (epyxMode && c == 0x92)
        return EpyxCharToken;
    return BasicTokens[c - 0x80];
}

}  // namespace varnello::render
