// The colour-coded listing of a tokenised Commodore BASIC program (V2.0, 7.0 and the
// extension keywords of Simons' BASIC, Super Expander, Fast Assembler and Epyx BASIC).
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/styled_listing.h"

namespace varnello::render {

// Where BASIC programs load on the Commodore machines (PET, VIC-20 in its memory
// configurations, C64, C16 and Plus/4, C128). A listing at one of these addresses ends at a bad
// link instead of being refused, and the viewer opens files that load there as BASIC.
inline constexpr int kBasicLoadAddresses[] = {0x0401, 0x0801, 0x1001, 0x1201,
                                              0x1C01, 0x2001, 0x4001};
// Fast Assembler sources are BASIC programs that load here, with their own tokens.
inline constexpr int kFastAssemblerLoadAddress = 0x121C;

bool IsBasicLoadAddress(long address);

struct BasicListing {
    // The lines when the listing succeeded (ListingPage writes its page); empty on failure,
    // where the caller shows BasicFailurePage.
    platform::StyledListing listing;
    // The program kind for the status line: "BASIC program", a dialect title, or "Ok" on
    // failure. After a bad link at an unusual base address it is the title of the last dialect
    // step that applied before it, or empty when none did: the status line is then left as it is.
    std::string status;
    bool failed;
};

// Lists `program`, the file's bytes after its two-byte load address (empty when the file has
// none). `epyxMode` swaps in the Epyx BASIC keyword tables.
BasicListing ListBasicProgram(std::span<const uint8_t> program, bool epyxMode);

}  // namespace varnello::render
