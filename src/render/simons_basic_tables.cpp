// Simons' BASIC keywords: the pairs 0x64 xx and 0x65 xx (an empty entry is no keyword).
#include "render/basic_dialect_tables.h"

namespace varnello::render {

// clang-format off
const std::string_view Simons64Tokens[129] = {
    /* 64 00 */ "", "hires ", "plot ", "line ", "block ", "fchr ", "fcol ", "fill ",
    /* 64 08 */ "rec ", "rot ", "draw ", "char ", "hi col ", "inv ", "frac", "move ",
    /* 64 10 */ "place ", "upb ", "upw ", "leftw ", "leftb ", "downb ", "downw ", "rightb ",
    /* 64 18 */ "rightw ", "multi ", "colour ", "mmob ", "bflash ", "mob set ", "music ", "flash ",
    /* 64 20 */ "repeat", "play ", "", "centre ", "envelope ", "cgoto ", "wave ", "fetch ",
    /* 64 28 */ "at(", "until ", "", "", "use ", "", "global", "",
    /* 64 30 */ "reset ", "proc ", "call ", "exec ", "end proc", "exit ", "end loop", "on key ",
    /* 64 38 */ "disable", "resume", "loop", "delay ", "", "", "", "",
    /* 64 40 */ "secure ", "disapa", "circle ", "on error", "no error", "local ", "rcomp", "else",
    /* 64 48 */ "retrace", "trace ", "dir ", "page ", "dump", "find ", "option ", "auto ",
    /* 64 50 */ "old", "joy", "mod", "div", "", "dup ", "inkey", "inst ",
    /* 64 58 */ "test", "lin", "exor", "insert ", "pot", "penx", "", "peny",
    /* 64 60 */ "sound", "graphics", "design ", "rlocmob ", "cmob ", "bckgnds ", "pause ", "nrm",
    /* 64 68 */ "mob off ", "off", "angl ", "arc ", "cold", "scrsv ", "scrld ", "text ",
    /* 64 70 */ "cset ", "vol ", "disk ", "hrdcpy", "key ", "paint ", "low col ", "copy",
    /* 64 78 */ "merge ", "renumber ", "mem", "detect ", "check", "display", "err ", "out",
    /* 64 80 */ "",
};

const std::string_view Simons65Tokens[105] = {
    /* 65 00 */ "chain ", "init", "sprite ", "change ", "barrier ", "info", "prepare ", "push ",
    /* 65 08 */ "pull ", "start ", "clear ", "screen", "mcol ", "invert ", "reverse ", "label ",
    /* 65 10 */ "rotate ", "calcx", "calcy", "sprx", "spry", "grid ", "tick ", "eval ",
    /* 65 18 */ "back", "hsave ", "hload ", "delete ", "deg", "ccol", "scol", "schr",
    /* 65 20 */ "", "", "", "zer arr ", "set arr ", "mul arr ", "div arr ", "sub arr ",
    /* 65 28 */ "add arr ", "", "", "mul all ", "", "div all ", "", "sub all ",
    /* 65 30 */ "add all ", "sum(", "elements", "print arr ", "spr loc", "bin$", "hex$", "himem",
    /* 65 38 */ "lomem", "read arr ", "input arr ", "", "", "", "", "scratch ",
    /* 65 40 */ "font1", "ecol ", "grad", "upper ", "copy arr ", "on detect ", "continue", "filter ",
    /* 65 48 */ "mode ", "pulse ", "scale ", "scx", "scy", "doke ", "transfer ", "create ",
    /* 65 50 */ "vlin ", "hlin ", "ds$", "force ", "yvec", "normal", "renumber ", "sort ",
    /* 65 58 */ "bckflash ", "help", "alter ", "xvec", "deek ", "", "max", "min",
    /* 65 60 */ "low res ", "design ", "protect ", "show ", "", "", "draw to ", "font2",
    /* 65 68 */ "beep ",
};
// clang-format on

}  // namespace varnello::render
