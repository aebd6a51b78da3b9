// Outside programs started with fork and exec.
#pragma once

#include "platform/process.h"

namespace varnello::platform {

class PosixProcessRunner : public ProcessRunner {
  public:
    std::string FindOnPath(const std::string& name) const override;
    bool IsExecutable(const std::string& path) const override;
    RunOutcome Run(const std::vector<std::string>& argv, const std::string& outputPath,
                   std::chrono::milliseconds limit) override;
};

}  // namespace varnello::platform
