// PETSCII and screen-code character tables: one displayable character per byte.
#pragma once

#include <cstdint>

namespace varnello::render {

extern const char32_t PetsciiTable[256];
extern const char32_t PetsciiSwappedTable[256];
extern const char32_t ScreenCodeTable[128];  // index with the screen code AND 0x7F

inline char32_t PetsciiChar(uint8_t byte, bool swapped) {
    return swapped ? PetsciiSwappedTable[byte] : PetsciiTable[byte];
}

inline char32_t ScreenCodeChar(uint8_t byte) {
    return ScreenCodeTable[byte & 0x7F];
}

}  // namespace varnello::render
