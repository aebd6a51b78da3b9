// The colour-coded HTML listing of a tokenised Commodore BASIC program (V2.0, 7.0 and the
// extension keywords of Simons' BASIC, Super Expander, Fast Assembler and Epyx BASIC).
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace varnello::render {

struct BasicListing {
    // The whole page when the listing succeeded. On failure it is empty, except after a bad
    // link at an unusual base address, where it holds the lines listed so far and an
    // "Unable to display" note; the caller shows BasicFailurePage in either case.
    std::string page;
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
