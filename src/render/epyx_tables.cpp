// Epyx Toolkit BASIC keywords, used in place of the BASIC V2.0 / 7.0 ones while Epyx mode is on.
#include "render/basic_dialect_tables.h"

namespace varnello::render {

// clang-format off
// Below 0xCC the BASIC V2.0 keywords of BasicTokens, except this one.
const std::string_view EpyxCharToken = "char";  // 0x92, "wait " in BASIC V2.0

// In place of the BASIC 7.0 keywords of BasicTokens.
const std::string_view EpyxTokens[50] = {
    /* CC */ "background ", "border ", "dir", "disk",
    /* D0 */ "fill ", "key", "bin$", "procedure ", "dot", "find", "change", "oct$",
    /* D8 */ "else ", "copy", "scroll", "roll", "box ", "scale ", "do ", "line ",
    /* E0 */ "sprite ", "color ", "hires ", "clear", "hex$", "window ", "off", "at ",
    /* E8 */ "shape", "xysize", "speed ", "from ", "setorigin", "animate", "padb", "eze",
    /* F0 */ "move", "under", "edit", "reset", "xpos ", "padx ", "pady", "adsr",
    /* F8 */ "wave", "ne", "joy", "play", "ypos", "sound",
};

const std::string_view EpyxFETokens[21] = {
    /* FE 00 */ "sound", "volume", "unnew", "llist", "sort", "gprint", "voice", "circle",
    /* FE 08 */ "multi", "help", "text", "fuck", "shit", "damn", "vornlet", "quabbledorf",
    /* FE 10 */ "trelzimmick", "lprint", "ren", "create", "backup",
};
// clang-format on

}  // namespace varnello::render
