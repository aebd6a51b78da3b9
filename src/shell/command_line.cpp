#include "shell/command_line.h"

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
    return "Usage: varnello [IMAGE | ARCHIVE | FOLDER]\n"
           "Views the files of a Commodore disk image or file container; nothing is written to\n"
           "it. The formats read, also inside zip, 7z, tar, LHA, gzip, bzip2 and xz archives:\n"
           "  " +
           viewer::FormatNamesRead() +
           "\n\n"
           "  IMAGE      open this image at start-up, as if it were dropped on the window\n"
           "  ARCHIVE    open the image inside, or show an archive of several as a collection\n"
           "  FOLDER     open this folder as a collection: its images in a tree, searched by\n"
           "             the search box\n"
           "  --help     show this help and exit\n"
           "  --version  show the version and exit\n";
}

}  // namespace varnello::shell
