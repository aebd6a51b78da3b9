// Vision BASIC keyword texts. A blank before or after a keyword belongs to it; the listing trims
// it before "(" or ":". An empty entry means no keyword.
#include "render/vision_basic_tables.h"

namespace varnello::render {

// clang-format off
const std::string_view VisionTokens[49] = {
    //       +0           +1           +2           +3           +4           +5           +6           +7
    /* CB */ "status",    "error",     "clock",     "version ",  "rsv",       "whole ",    "frac ",     "fast",
    /* D3 */ "slow",      "add ",      "subtract ", "compare ",  "decimal ",  "pass ",     "send ",     "else ",
    /* DB */ "loc ",      "cls ",      "inc ",      "dec ",      " eor ",     "dup$ ",     "disk",      "joy ",
    /* E3 */ "button ",   "plot ",     "line ",     "hline ",    "vline ",    "colors ",   "code ",     "vol ",
    /* EB */ "sidclr",    "voice ",    "freq ",     "pulse ",    "wave ",     "adsr ",     "mob ",      "mobcol ",
    /* F3 */ "mobpat ",   "mobset ",   "mobxy ",    "shape ",    "tag ",      "proc ",     "global",    "local",
    /* FB */ "point ",
};

const std::string_view VisionFCTokens[61] = {
    //          +0            +1            +2            +3            +4            +5            +6            +7
    /* FC 80 */ "bank ",      "random",     "split ",     "join ",      "paddle ",    "padbut ",    "blank ",     "normal",
    /* FC 88 */ "poll ",      "panx ",      "pany ",      "cutoff ",    "filter ",    "collision ", "detect ",    "vidloc ",
    /* FC 90 */ "charset ",   "uppercase ", "lowercase ", "extended ",  "multi ",     "fill ",      "copy ",      "switch ",
    /* FC 98 */ "stash ",     "fetch ",     "swap ",      "charpat ",   "copyset ",   "bitmap ",    "bmp",        "bmpcol ",
    /* FC A0 */ "limits ",    "interrupt ", "catch ",     "halt",       "raster ",    "device ",    "reu",        "long",
    /* FC A8 */ "detext ",    "half ",      "double ",    "keypress",   "pause ",     "trap ",      "trend",      "file",
    /* FC B0 */ "start",      "do ",        "module ",    "resume",     "debug ",     "bytes ",     "strings ",   "variables",
    /* FC B8 */ "sub ",       "dubl ",      "label ",     "",           "allmobs ",
};

const std::string_view VisionMnemonics[56] = {
    //          +0       +1       +2       +3       +4       +5       +6       +7
    /* FE 80 */ "adc ",  "and ",  "asl ",  "bcc ",  "bcs ",  "beq ",  "bit ",  "bmi ",
    /* FE 88 */ "bne ",  "bpl ",  "brk",   "bvc ",  "bvs ",  "clc ",  "cld ",  "cli",
    /* FE 90 */ "clv ",  "cmp ",  "cpx ",  "cpy ",  "dec ",  "dex",   "dey",   "eor ",
    /* FE 98 */ "inc ",  "inx",   "iny",   "jmp ",  "jsr ",  "lda ",  "ldx ",  "ldy ",
    /* FE A0 */ "lsr ",  "nop",   "ora ",  "pha",   "php",   "pla",   "plp",   "rol ",
    /* FE A8 */ "ror ",  "rti",   "rts",   "sbc ",  "sec",   "sed",   "sei",   "sta ",
    /* FE B0 */ "stx ",  "sty ",  "tax",   "tay",   "tsx",   "txa",   "txs",   "tya",
};

const std::string_view VisionFFTokens[16] = {
    //          +0        +1        +2        +3        +4        +5        +6        +7
    /* FF 80 */ "old",    "plist",  "vlist",  "comp ",  "desc",   "lister", "dir",    "assem",
    /* FF 88 */ "basic",  "renum",  "delete", "quit",   "exec",   "llist",  "find",   "lite",
};
// clang-format on

}  // namespace varnello::render
