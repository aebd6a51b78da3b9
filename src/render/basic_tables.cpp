// Keyword tables, character names and page frames of the BASIC V2.0 / 7.0 listing.
#include "render/basic_tables.h"

#include <algorithm>

namespace varnello::render {

// clang-format off
const std::string_view BasicTokens[126] = {
    /* 80 */ "end", "for ", "next ", "data ", "input#", "input ", "dim ", "read ",
    /* 88 */ "let ", "goto ", "run", "if ", "restore ", "gosub ", "return", "rem ",
    /* 90 */ "stop", "on ", "wait ", "load", "save", "verify", "def ", "poke ",
    /* 98 */ "print#", "print ", "cont", "list", "clr", "cmd", "sys ", "open ",
    /* A0 */ "close ", "get ", "new", "tab(", " to ", "fn ", "spc(", " then ",
    /* A8 */ " not ", " step ", "+", "-", "*", "/", "\u2191", " and ",
    /* B0 */ " or ", ">", "=", "<", "sgn", "int", "abs", "usr",
    /* B8 */ "fre", "pos", "sqr", "rnd", "log", "exp", "cos", "sin",
    /* C0 */ "tan", "atn", "peek", "len", "str$", "val", "asc", "chr$",
    /* C8 */ "left$", "right$", "mid$", "go", "rgr", "rclr", "~", "joy",
    /* D0 */ "rdot", "dec", "hex$", "~", "instr ", "else ", "resume ", "trap ",
    /* D8 */ "tron", "troff", "sound ", "vol ", "auto", "pudef ", "graphic ", "paint ",
    /* E0 */ "char ", "box ", "circle ", "gshape ", "sshape ", "draw ", "locate ", "color ",
    /* E8 */ "scnclr", "scale ", "help", "do ", "loop ", "exit", "directory ", "dsave",
    /* F0 */ "dload", "header", "scratch ", "collect", "copy", "rename", "backup", "delete",
    /* F8 */ "renumber", "key ", "monitor", " using ", "until ", "while ",
};

const std::string_view BasicCETokens[11] = {
    /* CE 00 */ "", "", "pot", "bump", "pen", "rsppos", "rsprite", "rspcolor",
    /* CE 08 */ "xor ", "rwindow", "pointer",
};

const std::string_view BasicFETokens[39] = {
    /* FE 00 */ "", "", "bank ", "filter", "play ", "tempo ", "movspr ", "sprite ",
    /* FE 08 */ "sprcolor ", "rreg ", "envelope ", "sleep ", "catalog", "dopen ", "append", "dclose ",
    /* FE 10 */ "bsave ", "bload", "record", "concat", "dverify", "dclear", "sprsav ", "collision ",
    /* FE 18 */ "begin", "bend", "window ", "boot", "width", "sprdef", "quit", "stash",
    /* FE 20 */ "~", "fetch", "~", "swap ", "off", "fast", "slow",
};

namespace {

// 0x00-0xBF; the codes above repeat some of these.
constexpr std::string_view kPetsciiNames[0xC0] = {
    /* 00 */ "", "", "", "", "", "wht", "", "",
    /* 08 */ "caselock", "", "", "", "", "return", "lowercase", "",
    /* 10 */ "", "down", "rvs", "home", "del", "", "", "",
    /* 18 */ "", "", "", "", "red", "right", "grn", "blu",
    /* 20 */ "space", "!", "\"", "#", "$", "%", "&", "'",
    /* 28 */ "(", ")", "*", "+", ",", "-", ".", "/",
    /* 30 */ "0", "1", "2", "3", "4", "5", "6", "7",
    /* 38 */ "8", "9", ":", ";", "<", "=", ">", "?",
    /* 40 */ "@", "a", "b", "c", "d", "e", "f", "g",
    /* 48 */ "h", "i", "j", "k", "l", "m", "n", "o",
    /* 50 */ "p", "q", "r", "s", "t", "u", "v", "w",
    /* 58 */ "x", "y", "z", "[", "\u00A3", "]", "\u2191", "\u2190",
    /* 60 */ "shift *", "A", "B", "C", "D", "E", "F", "G",
    /* 68 */ "H", "I", "J", "K", "L", "M", "N", "O",
    /* 70 */ "P", "Q", "R", "S", "T", "U", "V", "W",
    /* 78 */ "X", "Y", "Z", "shift +", "c= -", "shift -", "\u03C0", "c= *",
    /* 80 */ "", "c= 1", "", "", "", "f1", "f3", "f5",
    /* 88 */ "f7", "f2", "f4", "f6", "f8", "shift return", "uppercase", "",
    /* 90 */ "blk", "up", "off", "clr", "insert", "c= 2", "c= 3", "c= 4",
    /* 98 */ "c= 5", "c= 6", "c= 7", "c= 8", "pur", "left", "yel", "cyn",
    /* A0 */ "space", "c= k", "c= i", "c= t", "c= @", "c= g", "c= +", "c= m",
    /* A8 */ "c= \u00A3", "shift \u00A3", "c= n", "c= q", "c= d", "c= z", "c= s", "c= p",
    /* B0 */ "c= a", "c= e", "c= r", "c= w", "c= h", "c= j", "c= l", "c= y",
    /* B8 */ "c= u", "c= o", "shift @", "c= f", "c= c", "c= x", "c= v", "c= b",
};

}  // namespace

// 0xC0-0xDF repeat 0x60-0x7F and 0xE0-0xFE repeat 0xA0-0xBE, as the keyboard gives them; 0xFF
// is pi, as 0x7E.
extern constinit const std::array<std::string_view, 256> PetsciiNames = [] {
    std::array<std::string_view, 256> names{};
    std::copy(std::begin(kPetsciiNames), std::end(kPetsciiNames), names.begin());
    std::copy_n(&kPetsciiNames[0x60], 0x20, &names[0xC0]);
    std::copy_n(&kPetsciiNames[0xA0], 0x1F, &names[0xE0]);
    names[0xFF] = kPetsciiNames[0x7E];
    return names;
}();

const std::string_view BasicPageHead =
    "<!DOCTYPE html>\r\n<html lang = \"en\">\r\n<head>\r\n\t<meta charset=\"utf-8\" />\r\n"
    "\t<title>Varnello</title>\r\n\t<style type=\"text/css\">\r\n"
    "\tbody{ margin: 5px; font-family: Consolas, monospace; font-size: 11pt; }\r\n"
    "\tp { line-height:1.2 }\r\n\t</style>\r\n</head>\r\n<body>\r\n";

const std::string_view BasicFailurePage =
    "<!DOCTYPE html>\r\n<html lang = \"en\">\r\n<head>\r\n\t<meta charset=\"utf-8\" />\r\n"
    "\t<title>Varnello</title>\r\n\t<style type=\"text/css\">\r\n"
    "\tbody{ font-family: sans-serif; font-size: 12pt; }\r\n\t</style>\r\n</head>\r\n<body>\r\n"
    "<h3><font color=\"red\">Unable to display as a BASIC program</font></h3>\r\n"
    "</body></html>\r\n";
// clang-format on

bool IsOneCharacter(std::string_view text) {
    size_t starts = 0;
    for (const char c : text) {
        starts += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }
    return starts == 1;
}

}  // namespace varnello::render
