// Descriptions are printed unchanged after the operand, typing slips included.
#include "render/rom_labels.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>

namespace varnello::render {

// clang-format off
const RomLabel RomLabelTable[75] = {
    {0x0006, "storage for .A (C128)"},
    {0x0007, "storage for .X (C128)"},
    {0x0008, "storage for .Y (C128)"},
    {0x002B, "start of BASIC low byte"},
    {0x002C, "start of BASIC hi byte"},
    {0x002D, "start of vars, low byte"},
    {0x002E, "start of vars, hi byte"},
    {0x00C5, "last key pressed"},
    {0x00CB, "current key pressed"},
    {0x00D4, "current key pressed (C128)"},
    {0x00D5, "last key pressed (C128)"},
    {0x00E3, "start of color RAM (C128)"},
    {0x00F1, "current text color (C128)"},
    {0x00F4, "start of color RAM"},
    {0x0286, "text color"},
    {0x0288, "start of screen RAM"},
    {0x030C, "storage for .A"},
    {0x030D, "storage for .X"},
    {0x030E, "storage for .Y"},
    {0x0A3B, "start of screen RAM (C128)"},
    {0x9003, "raster high byte"},
    {0x9004, "raster low byte"},
    {0x900A, "voice 1 freq"},
    {0x900B, "voice 2 freq"},
    {0x900C, "voice 3 freq"},
    {0x900D, "voice 4 freq"},
    {0x900E, "sound volume/aux color"},
    {0x900F, "background/border color"},
    {0xA65E, "Perform CLR"},
    {0xAB1E, "print string at .AY (C64))"},
    {0xAD8A, "variable type check"},
    {0xAEFD, "check for comma"},
    {0xAF57, "RND (C128)"},
    {0xB391, "16-bit int > float .AY"},
    {0xB79B, "get number 0-255 .X"},
    {0xB7F7, "float > 2-byte int"},
    {0xBA07, "hex > decimal in $60-$62 (C128)"},
    {0xBA5D, "print decimal number (C128)"},
    {0xBDCD, "print decimal number at .AX"},
    {0xC142, "CLR/HOME (C128)"},
    {0xC150, "HOME (C128)"},
    {0xC65E, "Perform CLR (VIC)"},
    {0xCB1E, "print string at .AY (VIC))"},
    {0xCD8A, "variable type check"},
    {0xCEFD, "check for comma"},
    {0xD020, "border color"},
    {0xD021, "background color"},
    {0xD391, "16-bit int->float .AY"},
    {0xD400, "voice 1 freq low-byte"},
    {0xD401, "voice 1 freq high-byte"},
    {0xD402, "voice 1 pulse waveform low-byte"},
    {0xD403, "voice 1 pulse waveform high-byte"},
    {0xD79B, "get number 0-255 [x]"},
    {0xD7F7, "float > 2-byte int"},
    {0xDC00, "joystick port 2"},
    {0xDC01, "joystick port 1"},
    {0xDC08, "tme-of-day clock (0.1 sec)"},
    {0xDC09, "time-of-day clock (sec)"},
    {0xDC0A, "time-of-day clock (min)"},
    {0xDC0B, "time-of-day clock (hr)"},
    {0xDDCD, "print decimal number at .AX"},
    {0xE094, "RND (VIC)"},
    {0xE097, "RND (C64)"},
    {0xE200, "skip comma, get int in .X"},
    {0xE544, "CLR/HOME (C64)"},
    {0xE55F, "CLR/HOME (VIC)"},
    {0xE566, "HOME (C64)"},
    {0xE581, "HOME (VIC)"},
    {0xFF7D, "print string [addr+]"},
    {0xFFD2, "print char in .A"},
    {0xFFDE, "read jiffy clock .AXY"},
    {0xFFE1, "test for RUN/STOP key"},
    {0xFFE4, "get character"},
    {0xFFE7, "close all files"},
    {0xFFF0, "plot cursor .XY"},
};
// clang-format on

namespace {

// One bit per address that has a label, kept for the pages that hold any: most operands name
// no label, and ruling one out takes a byte and a bit.
struct LabelBits {
    std::array<uint8_t, 256> slot{};  // 1 + the index of the page's bits; 0 for a page without
    std::array<std::array<uint64_t, 4>, std::size(RomLabelTable)> bits{};

    LabelBits() {
        uint8_t used = 0;
        for (const RomLabel& label : RomLabelTable) {
            uint8_t& s = slot[label.address >> 8];
            if (s == 0)
                s = ++used;
            const int low = label.address & 0xFF;
            bits[s - 1][low >> 6] |= uint64_t{1} << (low & 63);
        }
    }

    bool Contains(int value) const {
        const uint8_t s = slot[value >> 8];
        const int low = value & 0xFF;
        return s != 0 && (bits[s - 1][low >> 6] >> (low & 63) & 1) != 0;
    }
};

}  // namespace

std::string_view FindRomLabel(int value) {
    static const LabelBits kLabelled;
    if (value < 0 || value > 0xFFFF || !kLabelled.Contains(value)) {
        return {};
    }
    // The table is sorted with unique addresses, so a binary search finds the one equal entry.
    const auto* end = std::end(RomLabelTable);
    const auto* it =
        std::lower_bound(std::begin(RomLabelTable), end, value,
                         [](const RomLabel& label, int v) { return label.address < v; });
    if (it == end || it->address != value) {
        return {};
    }
    return it->description;
}

}  // namespace varnello::render
