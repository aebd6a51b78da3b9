// In-memory stand-ins for the file system and for outside programs, so that tests can see
// every file the viewer writes and make any step fail.
#pragma once

#include <functional>
#include <map>
#include <set>

#include "platform/files.h"
#include "platform/process.h"

namespace varnello::test {

class FakeFiles : public platform::Files {
  public:
    std::string LocalAppDataFolder() const override { return localAppData; }
    bool Exists(const std::string& path) const override;
    bool CreateFolder(const std::string& path) override;
    bool WriteFile(const std::string& path, std::string_view bytes) override;
    std::optional<uint64_t> FileSize(const std::string& path) const override;
    std::optional<std::string> ReadFile(const std::string& path, uint64_t limit) const override;
    bool SaveFile(const std::string& path, std::string_view bytes, std::string& error) override;
    bool RemoveFile(const std::string& path, std::string& error) override;

    std::string localAppData = "/home/user/.local/share";
    std::map<std::string, std::string> files;
    std::set<std::string> folders;
    // Paths whose writing or deletion fails; folders that cannot be created.
    std::set<std::string> unwritable;
    std::set<std::string> undeletable;
    bool foldersFail = false;
    int writes = 0;
};

// Runs a function in place of the program: it gets the arguments and returns the output the
// program writes, or an outcome other than Exited.
class FakeProcessRunner : public platform::ProcessRunner {
  public:
    using Program = std::function<platform::RunOutcome(const std::vector<std::string>& argv,
                                                       std::string& output)>;
    explicit FakeProcessRunner(FakeFiles& files) : files_(files) {}

    std::string FindOnPath(const std::string& name) const override;
    bool IsExecutable(const std::string& path) const override { return programs.count(path); }
    platform::RunOutcome Run(const std::vector<std::string>& argv, const std::string& outputPath,
                             std::chrono::milliseconds limit) override;

    // Programs by full path, and the folders of PATH searched for a name.
    std::map<std::string, Program> programs;
    std::vector<std::string> path = {"/usr/bin"};
    std::vector<std::vector<std::string>> runs;

  private:
    FakeFiles& files_;
};

}  // namespace varnello::test
