#include "cli/options.h"

#include <charconv>

#include "platform/text.h"

namespace varnello::cli {

const char* const kUsage =
    "usage: varnello-cli dir [--yes] [--sort COLUMN]... IMAGE\n"
    "       varnello-cli cat [--yes] [--sort COLUMN]... IMAGE ROW\n"
    "       varnello-cli view [--yes] [--epyx] [--sort COLUMN]... [--start TEXT] --as VIEW IMAGE "
    "ROW\n"
    "\n"
    "  dir    print the disk header and one line per directory entry\n"
    "  cat    write the bytes of the file in row ROW (0 = first entry) to standard output\n"
    "  view   print what a view shows for row ROW; VIEW is basic, asm, hex, petscii or scrcode\n"
    "  --yes  answer Yes to the questions about doubtful images (default: No)\n"
    "  --epyx list BASIC with the Epyx Toolkit tokens\n"
    "  --sort click the header of COLUMN (0-7, or size, name, type, start, track, sector,\n"
    "         geos, offset); ROW then counts in the sorted list\n"
    "  --start type TEXT into the start-address box and press Enter after the row is shown\n";

namespace {

bool IsView(const std::string& view) {
    return view == "basic" || view == "asm" || view == "hex" || view == "petscii" ||
           view == "scrcode";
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

bool ParseRow(const std::string& text, int& row) {
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, row);
    return error == std::errc() && ptr == end && row >= 0;
}

}  // namespace

std::optional<Options> ParseOptions(const std::vector<std::string>& args) {
    if (args.empty())
        return std::nullopt;
    Options options;
    options.command = args[0];
    std::vector<std::string> positional;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--yes") {
            options.yes = true;
        } else if (arg == "--epyx" && options.command == "view") {
            options.epyx = true;
        } else if (arg == "--sort" && i + 1 < args.size()) {
            const std::optional<int> column = ParseColumn(args[++i]);
            if (!column)
                return std::nullopt;
            options.sortColumns.push_back(*column);
        } else if (arg == "--start" && options.command == "view" && i + 1 < args.size()) {
            options.start = args[++i];
        } else if (arg == "--as" && options.command == "view" && i + 1 < args.size()) {
            options.view = args[++i];
            if (!IsView(options.view))
                return std::nullopt;
        } else if (arg.size() > 1 && arg[0] == '-') {
            return std::nullopt;
        } else {
            positional.push_back(arg);
        }
    }
    if (options.command == "dir") {
        if (positional.size() != 1)
            return std::nullopt;
    } else if (options.command == "cat" || options.command == "view") {
        if (positional.size() != 2 || !ParseRow(positional[1], options.row))
            return std::nullopt;
        if (options.command == "view" && options.view.empty())
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    options.image = positional[0];
    return options;
}

}  // namespace varnello::cli
