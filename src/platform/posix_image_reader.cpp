#include "platform/posix_image_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace varnello::platform {

std::optional<uint64_t> PosixImageReader::RegularFileSize(const std::string& path) const {
    Close();  // the file may have been replaced since it was last read
    const int fd = Open(path);
    struct stat status;
    if (fd < 0 || fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return static_cast<uint64_t>(status.st_size);
}

bool PosixImageReader::Read(const std::string& path, uint64_t offset,
                            std::span<uint8_t> out) const {
    const int fd = Open(path);
    if (fd < 0)
        return false;
    size_t done = 0;
    while (done < out.size()) {
        const ssize_t n =
            pread(fd, out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

void PosixImageReader::Close() const {
    if (fd_ >= 0)
        close(fd_);
    fd_ = -1;
    path_.clear();
}

int PosixImageReader::Open(const std::string& path) const {
    if (fd_ >= 0 && path == path_)
        return fd_;
    Close();
    // Not blocking: a pipe named like an image must not wait for a writer.
    fd_ = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ >= 0)
        path_ = path;
    return fd_;
}

}  // namespace varnello::platform
