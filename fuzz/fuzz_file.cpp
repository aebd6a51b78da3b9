// One file's bytes through every renderer. Input: an option byte (bit 0: the GEOS character
// table), two bytes of an entered start address, then the file, its load address first.
#include <cstdint>
#include <span>

#include "render/basic_listing.h"
#include "render/disassembler.h"
#include "render/hex_dump.h"
#include "render/text_views.h"
#include "render/tmp_source.h"
#include "render/vision_basic.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    using namespace varnello::render;
    if (size < 3)
        return 0;
    const bool swappedPetscii = bytes[0] & 1;
    const int enteredAddress = bytes[1] | bytes[2] << 8;
    const std::span<const uint8_t> file(bytes + 3, size - 3);
    // The views see the bytes after the load address, or all of them for files without one.
    const std::span<const uint8_t> data = file.size() >= 2 ? file.subspan(2) : file;
    const int start = file.size() >= 2 ? file[0] | file[1] << 8 : 0;

    ListBasicProgram(data, false);
    ListBasicProgram(data, true);
    ListVisionBasicProgram(data, "FUZZ <&>");
    DisassemblyText(data, start, 0);
    DisassemblyText(data, start, enteredAddress);
    DisassemblyText(file, 0, enteredAddress);
    HexDumpText(data, start, swappedPetscii);
    HexDumpText(file, 0, swappedPetscii);
    PetsciiText(file, swappedPetscii);
    ScreenCodeText(file);
    DecodeTurboMacroProSource(file);
    return 0;
}
