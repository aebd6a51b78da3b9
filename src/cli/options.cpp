#include "cli/options.h"

#include <cctype>
#include <charconv>

#include "platform/text.h"
#include "viewer/image_listing.h"

namespace varnello::cli {

namespace {

// The usage text up to the description of ls, and from the one after it.
constexpr const char* kUsageHead =
    "usage: varnello-cli dir [--yes] [--json] [--sort COLUMN]... IMAGE\n"
    "       varnello-cli cat [--yes] [--sort COLUMN]... IMAGE ROW\n"
    "       varnello-cli view [--yes] [--epyx] [--sort COLUMN]... [--start TEXT] --as VIEW IMAGE "
    "ROW\n"
    "       varnello-cli view [--yes] [--sort COLUMN]... --as picture IMAGE ROW --png FILE\n"
    "       varnello-cli ls [--yes] [--json [--hash]] [--name PATTERN] [--jobs N] PATH...\n"
    "       varnello-cli dupes [--yes] [--json] [--jobs N] PATH...\n"
    "       varnello-cli extract [--yes] [--sort COLUMN]... [--to DIR] [--p00] IMAGE [ROW]...\n"
    "       varnello-cli map [--yes] [--sort COLUMN]... IMAGE [ROW] --png FILE\n"
    "       varnello-cli check [--yes] [--json] [--jobs N] IMAGE...\n"
    "       varnello-cli grep [--yes] [--json] [--jobs N] PATTERN PATH...\n"
    "       varnello-cli --help | --version\n"
    "\n"
    "  dir    print the disk header and one line per directory entry\n"
    "  cat    write the bytes of the file in row ROW (0 = first entry) to standard output\n"
    "  view   print what a view shows for row ROW; VIEW is basic, asm, hex, petscii, scrcode or\n"
    "         text (a GeoWrite document's plain text; for any other file the same as petscii);\n"
    "         picture writes the picture view's picture as a PNG file, one pixel a file pixel\n";
constexpr const char* kUsageTail =
    "  dupes  read every file of the images of PATH... as cat does and print each group of two\n"
    "         or more identical files (same SHA-256, not empty), then each group of identical\n"
    "         images (the same names and files in directory order)\n"
    "  extract write the files of the image, or of the rows given, into the current folder:\n"
    "         each under its name made safe for any file system, its type as extension\n"
    "         (name.prg, name.seq), a GEOS file whole as a Convert file (name.cvt); a name\n"
    "         already taken gets a number: \"name (1).prg\"\n"
    "  map    draw the block map of IMAGE as a PNG picture, the blocks of the file in row ROW\n"
    "         marked in the order they are read\n"
    "  check  say what is wrong with each disk, one line a finding and what a repair would\n"
    "         change (nothing is written): blocks free in the map that files use, used blocks\n"
    "         nothing owns, cross-linked files, broken chains and directory, wrong block\n"
    "         counts, blocks with read errors; exit 0 when all are clean, 1 when something is\n"
    "         found, 2 when an image cannot be read\n"
    "  grep   print each line of the basic, petscii and scrcode views of the files of the images\n"
    "         of PATH... that holds PATTERN, a fixed string, ASCII letters in either case (as\n"
    "         grep -F -i): PATH, row, view, line number (from 1) and the line, tab-separated;\n"
    "         GEOS files are not searched. Exit as grep(1): 0 when a line is found, 1 when none\n"
    "         is, 2 when a path or an image cannot be read\n"
    "  IMAGE/PARTITION  dir, cat, view, extract and map read inside a partition or\n"
    "         sub-directory: its name as the list shows it (case ignored when no name is the\n"
    "         same) or #ROW, one step per level (IMAGE/PART/SUB); ROW then counts its entries\n"
    "         from 0. ls lists each partition's entries after the image's, under such a path\n"
    "  --yes  answer Yes to the questions about doubtful images (default: No)\n"
    "  --json one JSON object per entry and line: the header's and the entry's values, and the\n"
    "         list's texts under \"texts\"; dir adds a GEOS file's info (geos_class, geos_author,\n"
    "         geos_info, geos_type, geos_structure, geos_date); grep: one per line found\n"
    "         (path, row, name, view, line, text)\n"
    "  --hash with ls --json: add \"sha256\", the SHA-256 of the file's bytes as cat writes\n"
    "         them; null for an entry with no file that can be read whole\n"
    "  --epyx list BASIC with the Epyx Toolkit tokens\n"
    "  --sort click the header of COLUMN (0-7, or size, name, type, start, track, sector,\n"
    "         geos, offset); ROW then counts in the sorted list\n"
    "  --start type TEXT into the start-address box and press Enter after the row is shown\n"
    "  --name keep the entries whose file name matches PATTERN (* any run, ? one character,\n"
    "         case ignored)\n"
    "  --jobs read N images at a time (default: one per processor)\n"
    "  --to   write the extracted files into the folder DIR\n"
    "  --p00  write PC64 files (name.p00, name.s00, ...) that keep the exact Commodore name\n"
    "  --png  write the picture to FILE, replacing a file of that name; - for standard output\n"
    "  --     ends the options\n";

bool IsView(const std::string& view) {
    return view == "basic" || view == "asm" || view == "hex" || view == "petscii" ||
           view == "scrcode" || view == "picture" || view == "text";
}

constexpr const char* kColumnNames[] = {"size",  "name",   "type", "start",
                                        "track", "sector", "geos", "offset"};

std::optional<int> ParseColumn(const std::string& text) {
    for (int column = 0; column < 8; ++column) {
        if (text == std::to_string(column) ||
            platform::EqualsIgnoringCase(text, kColumnNames[column]))
            return column;
    }
    return std::nullopt;
}

bool ParseCount(const std::string& text, int& value) {
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && ptr == end && value >= 0;
}

// More threads than this only wait for the disk.
constexpr int kMaxJobs = 256;

ParseResult Error(std::string text) {
    return {std::nullopt, std::move(text)};
}

// The options each command takes, besides --yes and --sort (not ls).
bool Takes(const std::string& command, const std::string& option) {
    if (option == "--epyx" || option == "--start" || option == "--as")
        return command == "view";
    if (option == "--json")
        return command == "dir" || command == "ls" || command == "dupes" || command == "check" ||
               command == "grep";
    if (option == "--hash" || option == "--name")
        return command == "ls";
    if (option == "--jobs")
        return command == "ls" || command == "dupes" || command == "check" || command == "grep";
    if (option == "--to" || option == "--p00")
        return command == "extract";
    if (option == "--png")
        return command == "map" || command == "view";
    if (option == "--sort")
        return command != "ls" && command != "dupes" && command != "check" && command != "grep";
    return option == "--yes";
}

bool TakesValue(const std::string& option) {
    return option == "--sort" || option == "--start" || option == "--as" || option == "--name" ||
           option == "--jobs" || option == "--to" || option == "--png";
}

}  // namespace

std::string Usage() {
    return std::string(kUsageHead) +
           "  ls     list every image or file of a format read, given or found below a folder\n"
           "         given: one line per directory entry with the image's path and the row.\n"
           "         Formats read: " +
           viewer::FormatNamesRead() + "\n" + kUsageTail;
}

ParseResult ParseOptions(const std::vector<std::string>& args) {
    if (args.empty())
        return Error("no command given");
    Options options;
    options.command = args[0];
    if (options.command == "--help" || options.command == "--version") {
        if (args.size() > 1)
            return Error("unexpected argument '" + args[1] + "'");
        options.command = options.command.substr(2);
        return {options, {}};
    }
    if (options.command != "dir" && options.command != "cat" && options.command != "view" &&
        options.command != "ls" && options.command != "dupes" && options.command != "extract" &&
        options.command != "map" && options.command != "check" && options.command != "grep") {
        return Error("unknown command '" + options.command + "'");
    }

    std::vector<std::string> positional;
    bool optionsEnded = false;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A negative number is a (wrong) ROW, not an option.
        if (optionsEnded || arg.size() < 2 || arg[0] != '-' || std::isdigit(arg[1] & 0xFF)) {
            positional.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg == "--help") {
            options.command = "help";
            return {options, {}};
        }
        if (!Takes(options.command, arg))
            return Error("unknown option '" + arg + "' for " + options.command);
        if (TakesValue(arg) && i + 1 >= args.size())
            return Error("option '" + arg + "' needs a value");
        if (arg == "--yes") {
            options.yes = true;
        } else if (arg == "--epyx") {
            options.epyx = true;
        } else if (arg == "--json") {
            options.json = true;
        } else if (arg == "--hash") {
            options.hash = true;
        } else if (arg == "--sort") {
            const std::optional<int> column = ParseColumn(args[++i]);
            if (!column)
                return Error("unknown column '" + args[i] + "' for --sort");
            options.sortColumns.push_back(*column);
        } else if (arg == "--start") {
            options.start = args[++i];
        } else if (arg == "--as") {
            options.view = args[++i];
            if (!IsView(options.view))
                return Error("unknown view '" + options.view + "' for --as");
        } else if (arg == "--to") {
            options.toFolder = args[++i];
            if (options.toFolder.empty())
                return Error("--to needs a folder");
        } else if (arg == "--p00") {
            options.p00 = true;
        } else if (arg == "--png") {
            options.png = args[++i];
        } else if (arg == "--name") {
            options.namePattern = args[++i];
        } else if (arg == "--jobs") {
            if (!ParseCount(args[++i], options.jobs) || options.jobs < 1 || options.jobs > kMaxJobs)
                return Error("--jobs needs a number from 1 to " + std::to_string(kMaxJobs) +
                             ", not '" + args[i] + "'");
        }
    }

    if (options.command == "ls" || options.command == "dupes") {
        if (positional.empty())
            return Error(options.command + " needs a PATH");
        // The text rows are the list's eight texts; a digest is a value, for JSON only.
        if (options.hash && !options.json)
            return Error("--hash needs --json");
        options.hash = options.hash || options.command == "dupes";
        options.paths = positional;
        return {options, {}};
    }
    if (options.command == "grep") {
        if (positional.size() < 2)
            return Error("grep needs a PATTERN and a PATH");
        if (positional[0].empty() || positional[0].find_first_of("\r\n") != std::string::npos)
            return Error("grep needs a PATTERN of one line, not empty");
        options.pattern = positional[0];
        options.paths.assign(positional.begin() + 1, positional.end());
        return {options, {}};
    }
    if (options.command == "check") {
        if (positional.empty())
            return Error("check needs an IMAGE");
        options.paths = positional;
        return {options, {}};
    }
    if (options.command == "extract") {
        if (positional.empty())
            return Error("extract needs an IMAGE");
        for (size_t i = 1; i < positional.size(); ++i) {
            int row = 0;
            if (!ParseCount(positional[i], row))
                return Error("ROW must be a number of 0 or more, not '" + positional[i] + "'");
            options.rows.push_back(row);
        }
        options.image = positional[0];
        return {options, {}};
    }
    if (options.command == "map") {
        if (positional.empty() || positional.size() > 2)
            return Error(positional.empty() ? "map needs an IMAGE"
                                            : "unexpected argument '" + positional[2] + "'");
        if (positional.size() == 2 && !ParseCount(positional[1], options.row))
            return Error("ROW must be a number of 0 or more, not '" + positional[1] + "'");
        if (options.png.empty())
            return Error("map needs --png FILE");
        options.image = positional[0];
        return {options, {}};
    }
    const size_t wanted = options.command == "dir" ? 1 : 2;
    if (positional.size() < wanted)
        return Error(options.command + " needs " +
                     (wanted == 1 ? "an IMAGE" : "an IMAGE and a ROW"));
    if (positional.size() > wanted)
        return Error("unexpected argument '" + positional[wanted] + "'");
    if (wanted == 2 && !ParseCount(positional[1], options.row))
        return Error("ROW must be a number of 0 or more, not '" + positional[1] + "'");
    if (options.command == "view" && options.view.empty())
        return Error("view needs --as VIEW");
    if (options.command == "view" && (options.view == "picture") != !options.png.empty())
        return Error(options.png.empty() ? "view --as picture needs --png FILE"
                                         : "--png writes only the picture view (--as picture)");
    options.image = positional[0];
    return {options, {}};
}

}  // namespace varnello::cli
