#include "shell/command_line.h"

#include "shell/usage_table.h"
#include "viewer/image_listing.h"

namespace varnello::shell {

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    bool optionsEnded = false;
    for (const std::string& arg : args) {
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && (arg == "--help" || arg == "-h")) {
            line.action = CommandLine::Action::Help;
            return line;
        } else if (!optionsEnded && arg == "--version") {
            line.action = CommandLine::Action::Version;
            return line;
        } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
            return {CommandLine::Action::UsageError, {}, "unknown option " + arg};
        } else if (!line.image.empty()) {
            return {CommandLine::Action::UsageError, {}, "only one image can be opened"};
        } else {
            line.image = arg;
        }
    }
    return line;
}

std::string UsageText() {
    std::string text =
        "Usage: varnello [IMAGE | ARCHIVE | FOLDER]\n"
        "Views the files of a Commodore disk image or file container; nothing is written to\n"
        "it. The formats read, also inside zip, 7z, tar, LHA, gzip, bzip2 and xz archives:\n"
        "  " +
        viewer::FormatNamesRead() + "\n\n";
    for (const platform::UsageOption& row : kArguments)
        text += platform::UsageRow(row.name, row.text, kUsageColumn);
    for (const platform::UsageOption& row : kOptions)
        text += platform::UsageRow(row.name, row.text, kUsageColumn);
    return text;
}

}  // namespace varnello::shell
