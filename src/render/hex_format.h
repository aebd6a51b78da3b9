// Lower-case hexadecimal digits written into a character buffer, for the dump and the
// disassembly. Each writer returns the position after what it wrote.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

namespace varnello::render {

inline constexpr char kHexDigits[] = "0123456789abcdef";

// The two digits of every byte value, so that a byte is one two-character copy.
inline constexpr std::array<char, 512> kHexPairs = [] {
    std::array<char, 512> pairs{};
    for (int value = 0; value < 256; ++value) {
        pairs[2 * value] = kHexDigits[value >> 4];
        pairs[2 * value + 1] = kHexDigits[value & 0x0F];
    }
    return pairs;
}();

// "%02x"
inline char* PutHexByte(char* p, uint8_t value) {
    std::memcpy(p, &kHexPairs[2 * value], 2);
    return p + 2;
}

// "%04x" of a signed 32-bit value: at least four digits, more when needed (no wrap at 16 bits).
inline char* PutHexAddress(char* p, int address) {
    const auto value = static_cast<uint32_t>(address);
    if (value <= 0xFFFF) {
        return PutHexByte(PutHexByte(p, static_cast<uint8_t>(value >> 8)),
                          static_cast<uint8_t>(value));
    }
    int digits = 5;
    while (digits < 8 && (value >> (digits * 4)) != 0) {
        ++digits;
    }
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) {
        *p++ = kHexDigits[(value >> shift) & 0x0F];
    }
    return p;
}

}  // namespace varnello::render
