#include "shell/command_line.h"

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
    return "Usage: varnello [IMAGE | FOLDER]\n"
           "Views the files of a Commodore disk image (D64, D71, D81, D80, D82, G64, G71) or\n"
           "file container (T64, Lynx, PC64, PRG); nothing is written to it.\n"
           "\n"
           "  IMAGE      open this image at start-up, as if it were dropped on the window\n"
           "  FOLDER     open this folder as a collection: its images in a tree, searched by\n"
           "             the search box\n"
           "  --help     show this help and exit\n"
           "  --version  show the version and exit\n";
}

}  // namespace varnello::shell
