#include "support/fake_system.h"

namespace varnello::test {

bool FakeFiles::Exists(const std::string& path) const {
    return files.count(path) || folders.count(path);
}

bool FakeFiles::CreateFolder(const std::string& path) {
    if (foldersFail)
        return false;
    folders.insert(path);
    return true;
}

bool FakeFiles::WriteFile(const std::string& path, std::string_view bytes) {
    const std::string folder = path.substr(0, path.rfind('/'));
    if (unwritable.count(path) || !folders.count(folder))
        return false;
    files[path] = std::string(bytes);
    ++writes;
    return true;
}

std::optional<uint64_t> FakeFiles::FileSize(const std::string& path) const {
    const auto found = files.find(path);
    if (found == files.end())
        return std::nullopt;
    return found->second.size();
}

std::optional<std::string> FakeFiles::ReadFile(const std::string& path, uint64_t limit) const {
    const auto found = files.find(path);
    if (found == files.end() || found->second.size() > limit)
        return std::nullopt;
    return found->second;
}

bool FakeFiles::SaveFile(const std::string& path, std::string_view bytes, std::string& error) {
    if (WriteFile(path, bytes))
        return true;
    error = "Permission denied";
    return false;
}

bool FakeFiles::RemoveFile(const std::string& path, std::string& error) {
    if (undeletable.count(path)) {
        error = "Permission denied";
        return false;
    }
    files.erase(path);
    return true;
}

std::string FakeProcessRunner::FindOnPath(const std::string& name) const {
    for (const std::string& folder : path) {
        if (programs.count(folder + "/" + name))
            return folder + "/" + name;
    }
    return {};
}

platform::RunOutcome FakeProcessRunner::Run(const std::vector<std::string>& argv,
                                            const std::string& outputPath,
                                            std::chrono::milliseconds) {
    runs.push_back(argv);
    const auto program = programs.find(argv.empty() ? std::string() : argv[0]);
    if (program == programs.end())
        return platform::RunOutcome::NotStarted;
    std::string output;
    const platform::RunOutcome outcome = program->second(argv, output);
    files_.files[outputPath] = output;
    return outcome;
}

}  // namespace varnello::test
