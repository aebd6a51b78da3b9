// Files on the real file system.
#pragma once

#include <string_view>

#include "platform/files.h"

namespace varnello::platform {

// Writes all of `bytes` to the descriptor, again after an interrupted write; false when it takes
// no more (a full disk, a closed pipe).
bool WriteAll(int fd, std::string_view bytes);

// Creates the file `path` and writes `bytes` to it; never replaces anything: EEXIST when the
// name is taken. 0 when written, else the errno of the step that failed; a file left
// incomplete is removed.
int CreateNewFile(const std::string& path, std::string_view bytes);

class PosixFiles : public Files {
  public:
    std::string LocalAppDataFolder() const override;
    bool Exists(const std::string& path) const override;
    bool CreateFolder(const std::string& path) override;
    bool WriteFile(const std::string& path, std::string_view bytes) override;
    std::optional<uint64_t> FileSize(const std::string& path) const override;
    std::optional<std::string> ReadFile(const std::string& path, uint64_t limit) const override;
    bool SaveFile(const std::string& path, std::string_view bytes, std::string& error) override;
    bool RemoveFile(const std::string& path, std::string& error) override;
};

// $XDG_DATA_HOME when it is an absolute path (relative ones are to be ignored), else
// $HOME/.local/share; empty when neither is usable.
std::string LocalAppDataFolderFrom(const char* xdgDataHome, const char* home);

}  // namespace varnello::platform
