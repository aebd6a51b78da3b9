// One file's bytes through one renderer, chosen by the input (see fuzz_file_layout.h). One
// renderer a run keeps each run short, so that the fuzzer tries many more files.
#include <cstdint>
#include <span>

#include "fuzz/fuzz_file_layout.h"
#include "render/basic_listing.h"
#include "render/disassembler.h"
#include "render/hex_dump.h"
#include "render/listing_page.h"
#include "render/text_views.h"
#include "render/tmp_source.h"
#include "render/vision_basic.h"

namespace {

// A listing goes on to its page and to the lines the window paints.
void WriteListing(const varnello::platform::StyledListing& listing) {
    varnello::render::ListingPage(listing);
    varnello::platform::ShownLines(listing);
}

}  // namespace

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

    switch ((bytes[0] >> 1) % varnello::fuzz::kFileRenderers) {
        case 0:
            WriteListing(ListBasicProgram(data, false).listing);
            break;
        case 1:
            WriteListing(ListBasicProgram(data, true).listing);
            break;
        case 2:
            WriteListing(ListVisionBasicProgram(data, "FUZZ <&>").listing);
            break;
        case 3:
            DisassemblyText(data, start, 0);
            break;
        case 4:
            DisassemblyText(data, start, enteredAddress);
            break;
        case 5:
            DisassemblyText(file, 0, enteredAddress);
            break;
        case 6:
            HexDumpText(data, start, swappedPetscii);
            break;
        case 7:
            HexDumpText(file, 0, swappedPetscii);
            break;
        case 8:
            PetsciiText(file, swappedPetscii);
            break;
        case 9:
            ScreenCodeText(file);
            break;
        case 10:
            DecodeTurboMacroProSource(file);
            break;
    }
    return 0;
}
