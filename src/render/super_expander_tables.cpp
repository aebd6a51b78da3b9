// Super Expander keywords: the VIC-20 cartridge's single bytes and the C64 version's 0xFE pairs.
#include "render/basic_dialect_tables.h"

namespace varnello::render {

// clang-format off
const std::string_view SuperExpanderVicTokens[18] = {
    /* CC */ "key ", "graphic ", "scnclr", "circle ", "draw ", "region ", "color ", "point ",
    /* D4 */ "sound ", "char ", "paint ", "rpot", "rpen", "rsnd", "rcolr", "rgr",
    /* DC */ "rjoy", "rdot",
};

const std::string_view SuperExpanderC64Tokens[32] = {
    /* FE 80 */ "key ", "color ", "graphic ", "scnclr ", "locate ", "scale ", "box ", "circle ",
    /* FE 88 */ "char ", "draw ", "gshape ", "paint ", "sshape ", "tune ", "filter ", "sprdef ",
    /* FE 90 */ "tempo ", "movspr ", "sprcol ", "sprite ", "colint ", "sprsav ", "rbump ", "rclr ",
    /* FE 98 */ "rdot ", "rgr ", "rjoy ", "rpen ", "rpot ", "rspcol ", "rsppos ", "rspr ",
};
// clang-format on

}  // namespace varnello::render
