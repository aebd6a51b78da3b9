#include "platform/image_reader.h"

#include <filesystem>
#include <fstream>

namespace varnello::platform {

namespace {

class FileSystemReader : public ImageReader {
  public:
    std::optional<uint64_t> RegularFileSize(const std::string& path) const override {
        std::error_code error;
        if (!std::filesystem::is_regular_file(path, error))
            return std::nullopt;
        const uint64_t size = std::filesystem::file_size(path, error);
        if (error || !std::ifstream(path, std::ios::binary).is_open())
            return std::nullopt;
        return size;
    }

    bool Read(const std::string& path, uint64_t offset, std::span<uint8_t> out) const override {
        std::ifstream file(path, std::ios::binary);
        file.seekg(static_cast<std::streamoff>(offset));
        uint64_t done = 0;
        while (done < out.size() && file) {
            file.read(reinterpret_cast<char*>(out.data() + done),
                      static_cast<std::streamsize>(out.size() - done));
            done += static_cast<uint64_t>(file.gcount());
        }
        return done == out.size();
    }
};

}  // namespace

const ImageReader& FileSystemImages() {
    static const FileSystemReader reader;
    return reader;
}

}  // namespace varnello::platform
