/*
 * Turns the arguments after the program name into Options or one error text, and builds the help
 * from the tables of usage_table.h. ParseOptions takes the command from the first argument, then
 * walks the rest once: Takes rejects options foreign to that command, TakesValue guards the
 * reading of values, and what is left becomes positional. Only after the walk are positional
 * arguments checked, command by command, so options and positional arguments may be mixed. Nothing
 * is printed here and no state outlives a call; the caller reports the error.
 */
#include "cli/options.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "cli/usage_table.h"
#include "platform/text.h"
#include "viewer/image_listing.h"

namespace varnello::cli {

namespace {

// The match is exact, case included, unlike the column names of --sort.
bool IsView(const std::string& view) {
    return std::find(std::begin(kViews), std::end(kViews), view) != std::end(kViews);
}

// Digits are compared as text, so "7" gives 7 while "07", "+7" and "8" give nothing; the names
// match in either case.
std::optional<int> ParseColumn(const std::string& text) {
    for (int column = 0; column < 8; ++column) {
        if (text == std::to_string(column) ||
            platform::EqualsIgnoringCase(text, kColumnNames[column]))
            return column;
    }
    return std::nullopt;
}

// On false, `value` may already have been overwritten ("-1" stores -1), so callers must drop it
// and report the error.
bool ParseCount(const std::string& text, int& value) {
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    // The whole text must be consumed: "12" passes, "12x" stops early, an empty text or a number
    // too large for int sets the error, and "-1" parses but fails the last test.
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
    // Written as an exclusion: a new command takes --sort unless it is named here.
    if (option == "--sort")
        return command != "ls" && command != "dupes" && command != "check" && command != "grep";
    // Every command takes --yes; a name that matched nothing above ends here as false, and
    // ParseOptions reports it as unknown.
    return option == "--yes";
}

// ParseOptions steps to the next argument without a further check, so an option that reads a value
// there must give true here.
bool TakesValue(const std::string& option) {
    // --as has no row of its own in kOptions, so the lookup below would miss it.
    if (option == "--as")
        return true;
    for (const platform::UsageOption& row : kOptions) {
        if (option == row.name)
            return row.argument[0] != '\0';
    }
    return false;
}

}  // namespace

std::string Usage() {
    std::string text;
    for (const platform::UsageCommand& command : kCommands) {
        std::string_view forms = command.synopsis;
        // Each pass takes one form up to a newline. The last form has none, so `end` becomes the
        // remaining length and the min keeps remove_prefix within it: "ab\ncd" drops 3 characters,
        // then 2, and the loop stops.
        for (size_t end = 0; !forms.empty(); forms.remove_prefix(std::min(end + 1, forms.size()))) {
            end = std::min(forms.find('\n'), forms.size());
            // Only the very first line is headed "usage:"; the others are padded to the same
            // width.
            text += text.empty() ? "usage: varnello-cli " : "       varnello-cli ";
            text.append(forms.substr(0, end));
            text += '\n';
        }
    }
    text += "       varnello-cli --help | --version\n\n";
    const std::string formats = viewer::FormatNamesRead();
    for (const platform::UsageCommand& command : kCommands)
        text += platform::UsageRow(command.name,
                                   platform::ReplaceAll(command.text, kFormatsPlaceholder, formats),
                                   kUsageColumn);
    for (const platform::UsageOption& row : kImagePaths)
        text += platform::UsageRow(row.name, row.text, kUsageColumn);
    for (const platform::UsageOption& row : kOptions)
        text += platform::UsageRow(row.name, row.text, kUsageColumn);
    return text;
}

ParseResult ParseOptions(const std::vector<std::string>& args) {
    if (args.empty())
        return Error("no command given");
    Options options;
    options.command = args[0];
    // These two are recognized only with their dashes: "--help" becomes the command "help" that
    // main tests for, while a plain "help" is refused below as unknown.
    if (options.command == "--help" || options.command == "--version") {
        if (args.size() > 1)
            return Error("unexpected argument '" + args[1] + "'");
        options.command = options.command.substr(2);
        return {options, {}};
    }
    // main runs the view command for any name it does not test, so a name let through here without
    // a branch there would be treated as view.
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
            // A lone "-" and an empty argument land here too. "-3" given as a ROW is then refused
            // by ParseCount with the ROW message, and as a grep PATTERN it is simply searched for.
            positional.push_back(arg);
            continue;
        }
        if (arg == "--") {
            // From here on everything is positional, even a second "--", so `grep -- --json PATH`
            // searches for "--json".
            optionsEnded = true;
            continue;
        }
        if (arg == "--help") {
            // Returns at once: mistakes before --help are still reported, those after it are not
            // looked at.
            options.command = "help";
            return {options, {}};
        }
        if (!Takes(options.command, arg))
            return Error("unknown option '" + arg + "' for " + options.command);
        // This keeps each args[++i] below in range. The value itself may begin with a dash, as in
        // `--png -`.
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
            // Repeated --sort options add up in the order given, as successive header clicks; for
            // the other options with a value the last one wins.
            options.sortColumns.push_back(*column);
        } else if (arg == "--start") {
            options.start = args[++i];
        } else if (arg == "--as") {
            options.view = args[++i];
            if (!IsView(options.view))
                return Error("unknown view '" + options.view + "' for --as");
        } else if (arg == "--to") {
            options.toFolder = args[++i];
            // An empty folder name in Options means the current folder, so an empty value is
            // refused rather than taken for that.
            if (options.toFolder.empty())
                return Error("--to needs a folder");
        } else if (arg == "--p00") {
            options.p00 = true;
        } else if (arg == "--png") {
            options.png = args[++i];
        } else if (arg == "--name") {
            options.namePattern = args[++i];
        } else if (arg == "--jobs") {
            // The increment comes first, so args[i] in the message is the bad value. 0 stands in
            // Options for "not given" and cannot be asked for: `--jobs 0` is an error.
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
        // Set after the test above, or dupes without --json would be refused for a --hash nobody
        // typed.
        options.hash = options.hash || options.command == "dupes";
        options.paths = positional;
        return {options, {}};
    }
    if (options.command == "grep") {
        if (positional.size() < 2)
            return Error("grep needs a PATTERN and a PATH");
        // The first positional argument is the PATTERN even when it looks like a path.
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
        // Starts at 1 because positional[0] is the image. Rows keep the order given, repeats
        // included; with none given the list stays empty, which means all.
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
        // Without a ROW, options.row keeps its default of -1, meaning that no file was chosen.
        if (positional.size() == 2 && !ParseCount(positional[1], options.row))
            return Error("ROW must be a number of 0 or more, not '" + positional[1] + "'");
        if (options.png.empty())
            return Error("map needs --png FILE");
        options.image = positional[0];
        return {options, {}};
    }
    // Only dir, cat and view get this far; dir takes the image alone, the other two also need a
    // row.
    const size_t wanted = options.command == "dir" ? 1 : 2;
    if (positional.size() < wanted)
        return Error(options.command + " needs " +
                     (wanted == 1 ? "an IMAGE" : "an IMAGE and a ROW"));
    if (positional.size() > wanted)
        return Error("unexpected argument '" + positional[wanted] + "'");
    if (wanted == 2 && !ParseCount(positional[1], options.row))
        return Error("ROW must be a number of 0 or more, not '" + positional[1] + "'");
    // Tested before the --png pairing, so that a view with --png but no --as is told about the
    // missing VIEW.
    if (options.command == "view" && options.view.empty())
        return Error("view needs --as VIEW");
    // The picture view and --png must come together or not at all: `--as hex --png a.png` compares
    // false with true and fails, and so does `--as picture` alone. The message then depends on
    // which of the two is there.
    if (options.command == "view" && (options.view == "picture") != !options.png.empty())
        return Error(options.png.empty() ? "view --as picture needs --png FILE"
                                         : "--png writes only the picture view (--as picture)");
    options.image = positional[0];
    return {options, {}};
}

}  // namespace varnello::cli
