#include <iostream>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/options.h"

int main(int argc, char** argv) {
    using namespace varnello::cli;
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
