// varnello-cli's commands and options, as --help and the manual page show them.
#pragma once

#include "platform/usage_table.h"

namespace varnello::cli {

// Stands in a text for the names of the formats read.
inline constexpr const char* kFormatsPlaceholder = "@FORMATS@";

// Usage prints these rows in this order, twice over: first each synopsis, then each name with its
// text. A newline in a synopsis separates two forms, and each gets its own "varnello-cli" line, as
// the two of view do; a newline in a text only breaks the description. The formats placeholder is
// replaced in the texts of this table alone. A row here changes just the help: a new command must
// also be added to the list of names in ParseOptions, to Takes for its options, and to the
// dispatch in main.
inline constexpr platform::UsageCommand kCommands[] = {
    {"dir", "dir [--yes] [--json] [--sort COLUMN]... IMAGE",
     "print the disk header and one line per directory entry"},
    {"cat", "cat [--yes] [--sort COLUMN]... IMAGE ROW",
     "write the bytes of the file in row ROW (0 = first entry) to standard output"},
    {"view",
     "view [--yes] [--epyx] [--sort COLUMN]... [--start TEXT] --as VIEW IMAGE ROW\n"
     "view [--yes] [--sort COLUMN]... --as picture IMAGE ROW --png FILE",
     "print what a view shows for row ROW; VIEW is basic, asm, hex, petscii, scrcode or\n"
     "text (a GeoWrite document's plain text; for any other file the same as petscii);\n"
     "picture writes the picture view's picture as a PNG file, one pixel a file pixel"},
    {"ls", "ls [--yes] [--json [--hash]] [--name PATTERN] [--jobs N] PATH...",
     "list every image or file of a format read, given or found below a folder\n"
     "given: one line per directory entry with the image's path and the row.\n"
     "Formats read: @FORMATS@"},
    {"dupes", "dupes [--yes] [--json] [--jobs N] PATH...",
     "read every file of the images of PATH... as cat does and print each group of two\n"
     "or more identical files (same SHA-256, not empty), then each group of identical\n"
     "images (the same names and files in directory order)"},
    {"extract", "extract [--yes] [--sort COLUMN]... [--to DIR] [--p00] IMAGE [ROW]...",
     "write the files of the image, or of the rows given, into the current folder:\n"
     "each under its name made safe for any file system, its type as extension\n"
     "(name.prg, name.seq), a GEOS file whole as a Convert file (name.cvt); a name\n"
     "already taken gets a number: \"name (1).prg\""},
    {"map", "map [--yes] [--sort COLUMN]... IMAGE [ROW] --png FILE",
     "draw the block map of IMAGE as a PNG picture, the blocks of the file in row ROW\n"
     "marked in the order they are read"},
    {"check", "check [--yes] [--json] [--jobs N] IMAGE...",
     "say what is wrong with each disk, one line a finding and what a repair would\n"
     "change (nothing is written): blocks free in the map that files use, used blocks\n"
     "nothing owns, cross-linked files, broken chains and directory, wrong block\n"
     "counts, blocks with read errors; exit 0 when all are clean, 1 when something is\n"
     "found, 2 when an image cannot be read"},
    {"grep", "grep [--yes] [--json] [--jobs N] PATTERN PATH...",
     "print each line of the basic, petscii and scrcode views of the files of the images\n"
     "of PATH... that holds PATTERN, a fixed string, ASCII letters in either case (as\n"
     "grep -F -i): PATH, row, view, line number (from 1) and the line, tab-separated;\n"
     "GEOS files are not searched. Exit as grep(1): 0 when a line is found, 1 when none\n"
     "is, 2 when a path or an image cannot be read"},
};

// What an IMAGE argument may name besides an image file.
inline constexpr platform::UsageOption kImagePaths[] = {
    {"IMAGE/PARTITION", "",
     "dir, cat, view, extract and map read inside a partition or\n"
     "sub-directory: its name as the list shows it (case ignored when no name is the\n"
     "same) or #ROW, one step per level (IMAGE/PART/SUB); ROW then counts its entries\n"
     "from 0. ls lists each partition's entries after the image's, under such a path"},
};

// The second field is more than help text: TakesValue reads it, and a non-empty one makes
// ParseOptions insist on a following argument, so `ls --jobs` with nothing after it is refused. If
// that field were emptied while the parser still reads a value, it would step past the end of the
// arguments. Which command accepts an option is decided in Takes, not here, and a new option also
// needs its branch in ParseOptions. The "--" row is there for the help; the parser handles that
// argument before it looks at this table.
inline constexpr platform::UsageOption kOptions[] = {
    {"--yes", "", "answer Yes to the questions about doubtful images (default: No)"},
    {"--json", "",
     "one JSON object per entry and line: the header's and the entry's values, and the\n"
     "list's texts under \"texts\"; dir adds a GEOS file's info (geos_class, geos_author,\n"
     "geos_info, geos_type, geos_structure, geos_date); grep: one per line found\n"
     "(path, row, name, view, line, text)"},
    {"--hash", "",
     "with ls --json: add \"sha256\", the SHA-256 of the file's bytes as cat writes\n"
     "them; null for an entry with no file that can be read whole"},
    {"--epyx", "", "list BASIC with the Epyx Toolkit tokens"},
    {"--sort", "COLUMN",
     "click the header of COLUMN (0-7, or size, name, type, start, track, sector,\n"
     "geos, offset); ROW then counts in the sorted list"},
    {"--start", "TEXT",
     "type TEXT into the start-address box and press Enter after the row is shown"},
    {"--name", "PATTERN",
     "keep the entries whose file name matches PATTERN (* any run, ? one character,\n"
     "case ignored)"},
    {"--jobs", "N", "read N images at a time (default: one per processor)"},
    {"--to", "DIR", "write the extracted files into the folder DIR"},
    {"--p00", "", "write PC64 files (name.p00, name.s00, ...) that keep the exact Commodore name"},
    {"--png", "FILE",
     "write the picture to FILE, replacing a file of that name; - for standard output"},
    {"--", "", "ends the options"},
};

// The views of view --as, and the columns of --sort (0-7 in this order).
inline constexpr const char* kViews[] = {"basic",   "asm",  "hex",    "petscii",
                                         "scrcode", "text", "picture"};
// The position is the column number: ParseColumn returns the index of the match, and the session
// passes it on as the header to click, so "track" and "4" both mean the fifth column. Reordering
// the names would silently sort by another column. ParseColumn counts to 8 by itself and does not
// ask for the array's size, so fewer names would be read past the end and a ninth would never be
// found. The help of --sort repeats these names by hand and has to be changed along with them.
inline constexpr const char* kColumnNames[] = {"size",  "name",   "type", "start",
                                               "track", "sector", "geos", "offset"};

// The width of the name column of the help's rows.
inline constexpr size_t kUsageColumn = 7;

}  // namespace varnello::cli
