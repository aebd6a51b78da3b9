// Epyx Toolkit BASIC keywords, used in place of the BASIC V2.0 / 7.0 ones while Epyx mode is on.
#include "render/basic_dialect_tables.h"

namespace varnello::render {

// clang-format off
// 0x80-0xCB are the BASIC V2.0 keywords, except 0x92 "char" for "wait ".
const std::string_view EpyxTokens[126] = {
    /* 80 */ "end", "for ", "next ", "data ", "input#", "input ", "dim ", "read ",
    /* 88 */ "let ", "goto ", "run", "if ", "restore ", "gosub ", "return", "rem ",
    /* 90 */ "stop", "on ", "char", "load", "save", "verify", "def ", "poke ",
    /* 98 */ "print#", "print ", "cont", "list", "clr", "cmd", "sys ", "open ",
    /* A0 */ "close ", "get ", "new", "tab(", " to ", "fn ", "spc(", " then ",
    /* A8 */ " not ", " step ", "+", "-", "*", "/", "\u2191", " and ",
    /* B0 */ " or ", ">", "=", "<", "sgn", "int", "abs", "usr",
    /* B8 */ "fre", "pos", "sqr", "rnd", "log", "exp", "cos", "sin",
    /* C0 */ "tan", "atn", "peek", "len", "str$", "val", "asc", "chr$",
    /* C8 */ "left$", "right$", "mid$", "go",
    /* CC */ "background ", "border ", "dir", "disk", "fill ", "key", "bin$", "procedure ",
    /* D4 */ "dot", "find", "change", "oct$", "else ", "copy", "scroll", "roll",
    /* DC */ "box ", "scale ", "do ", "line ", "sprite ", "color ", "hires ", "clear",
    /* E4 */ "hex$", "window ", "off", "at ", "shape", "xysize", "speed ", "from ",
    /* EC */ "setorigin", "animate", "padb", "eze", "move", "under", "edit", "reset",
    /* F4 */ "xpos ", "padx ", "pady", "adsr", "wave", "ne", "joy", "play",
    /* FC */ "ypos", "sound",
};

const std::string_view EpyxFETokens[21] = {
    /* FE 00 */ "sound", "volume", "unnew", "llist", "sort", "gprint", "voice", "circle",
    /* FE 08 */ "multi", "help", "text", "fuck", "shit", "damn", "vornlet", "quabbledorf",
    /* FE 10 */ "trelzimmick", "lprint", "ren", "create", "backup",
};
// clang-format on

}  // namespace varnello::render
