// Running an outside program: found on PATH, started with an argument vector (no shell), its
// standard output written to a file, stopped when it runs too long.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace varnello::platform {

enum class RunOutcome {
    Exited,      // ended by itself, whatever its exit status
    Crashed,     // ended by a signal
    TimedOut,    // killed after the time limit
    NotStarted,  // the program could not be started, or the output file not created
};

class ProcessRunner {
  public:
    virtual ~ProcessRunner() = default;

    // The full path of the executable `name` found in the folders of PATH, or empty.
    virtual std::string FindOnPath(const std::string& name) const = 0;
    // True when `path` is an executable file.
    virtual bool IsExecutable(const std::string& path) const = 0;

    // Runs argv[0] with the arguments argv[1...], its standard output replacing the file at
    // `outputPath`, standard input empty. Waits at most `limit`, then kills it.
    virtual RunOutcome Run(const std::vector<std::string>& argv, const std::string& outputPath,
                           std::chrono::milliseconds limit) = 0;
};

}  // namespace varnello::platform
