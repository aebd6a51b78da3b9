// The files of the program's data folder, as the viewer uses them. PosixFiles works on the real
// file system; tests use a fake that can refuse any step.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace varnello::platform {

class Files {
  public:
    virtual ~Files() = default;

    // The folder under which programs keep their data ($XDG_DATA_HOME, else
    // $HOME/.local/share); empty when it cannot be determined.
    virtual std::string LocalAppDataFolder() const = 0;

    // True when a file or folder exists at `path`.
    virtual bool Exists(const std::string& path) const = 0;
    virtual bool CreateFolder(const std::string& path) = 0;
    // Replaces the file at `path` with `bytes`, written in one piece, flushed and closed.
    virtual bool WriteFile(const std::string& path, std::string_view bytes) = 0;
    virtual std::optional<uint64_t> FileSize(const std::string& path) const = 0;
    // The whole file, or nothing when it cannot be read or is larger than `limit` bytes.
    virtual std::optional<std::string> ReadFile(const std::string& path, uint64_t limit) const = 0;
    // Writes `bytes` as the file the user chose at `path`, replacing one there; on failure
    // returns false and sets `error` to the reason.
    virtual bool SaveFile(const std::string& path, std::string_view bytes, std::string& error) {
        if (WriteFile(path, bytes))
            return true;
        error = "The file could not be written.";
        return false;
    }
    // Deletes the file at `path`; on failure returns false and sets `error` to the reason.
    virtual bool RemoveFile(const std::string& path, std::string& error) = 0;
};

}  // namespace varnello::platform
