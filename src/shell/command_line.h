// The desktop program's command line: varnello [--help | --version | IMAGE | FOLDER].
#pragma once

#include <string>
#include <vector>

namespace varnello::shell {

struct CommandLine {
    enum class Action { Run, Help, Version, UsageError };
    Action action = Action::Run;
    std::string image;  // an image or a folder; empty: start without one
    std::string error;  // for UsageError
};

CommandLine ParseCommandLine(const std::vector<std::string>& args);

// The text --help prints.
std::string UsageText();

}  // namespace varnello::shell
