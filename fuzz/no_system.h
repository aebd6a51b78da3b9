// Stand-ins for the system in fuzz targets: images come from memory, no file is ever written
// and no program is ever started.
#pragma once

#include <algorithm>
#include <cstring>

#include "platform/files.h"
#include "platform/image_reader.h"
#include "platform/process.h"

namespace varnello::fuzz {

// Every path names the same image in memory.
class MemoryImage : public platform::ImageReader {
  public:
    explicit MemoryImage(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    std::optional<uint64_t> RegularFileSize(const std::string&) const override {
        return bytes_.size();
    }
    bool Read(const std::string&, uint64_t offset, std::span<uint8_t> out) const override {
        if (offset > bytes_.size() || bytes_.size() - offset < out.size())
            return false;
        std::copy_n(bytes_.begin() + static_cast<ptrdiff_t>(offset), out.size(), out.begin());
        return true;
    }

  private:
    std::span<const uint8_t> bytes_;
};

class NoFiles : public platform::Files {
  public:
    std::string LocalAppDataFolder() const override { return {}; }
    bool Exists(const std::string&) const override { return false; }
    bool CreateFolder(const std::string&) override { return false; }
    bool WriteFile(const std::string&, std::string_view) override { return false; }
    std::optional<uint64_t> FileSize(const std::string&) const override { return std::nullopt; }
    std::optional<std::string> ReadFile(const std::string&, uint64_t) const override {
        return std::nullopt;
    }
    bool RemoveFile(const std::string&, std::string&) override { return true; }
};

class NoProcesses : public platform::ProcessRunner {
  public:
    std::string FindOnPath(const std::string&) const override { return {}; }
    bool IsExecutable(const std::string&) const override { return false; }
    platform::RunOutcome Run(const std::vector<std::string>&, const std::string&,
                             std::chrono::milliseconds) override {
        return platform::RunOutcome::NotStarted;
    }
};

}  // namespace varnello::fuzz
