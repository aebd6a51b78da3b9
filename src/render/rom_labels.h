// Well-known addresses of the C64, C128 and VIC-20: ROM routines, system variables and chip
// registers. One table serves all three machines; machine-specific entries name their machine.
#pragma once

#include <cstdint>
#include <string_view>

namespace varnello::render {

struct RomLabel {
    uint16_t address;
    std::string_view description;
};

// Sorted by ascending address; no address occurs twice.
extern const RomLabel RomLabelTable[75];

// The description of the entry whose address equals `value`, or an empty view when there is none.
std::string_view FindRomLabel(int value);

}  // namespace varnello::render
