#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/options.h"
#include "platform/prefault.h"

int main(int argc, char** argv) {
    using namespace varnello::cli;
    // A double-sided image, a large file and its view; anything beyond is mapped on demand.
    varnello::platform::PrefaultHeap(3 << 19);
    // Views are written in one piece; nothing else writes to the standard streams.
    std::ios::sync_with_stdio(false);
    // A closed pipe (`| head`) ends the output, not the program: the work folder is still
    // removed on the way out.
    std::signal(SIGPIPE, SIG_IGN);
    const std::vector<std::string> args(argv + 1, argv + argc);
    const std::optional<Options> options = ParseOptions(args);
    if (!options) {
        std::cerr << kUsage;
        return kExitUsage;
    }
    if (options->command == "dir")
        return RunDir(*options);
    if (options->command == "cat")
        return RunCat(*options);
    return RunView(*options);
}
