#include "platform/posix_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace varnello::platform {

namespace {

// Closes a descriptor when it goes out of scope.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0)
            close(fd);
    }
};

}  // namespace

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

namespace {

// Writes `bytes` to `fd` and closes it; 0, or the errno of the step that failed.
int WriteAndClose(int fd, std::string_view bytes) {
    errno = 0;
    int failure = WriteAll(fd, bytes) ? 0 : (errno ? errno : EIO);
    if (close(fd) != 0 && failure == 0)
        failure = errno;
    return failure;
}

}  // namespace

int CreateNewFile(const std::string& path, std::string_view bytes) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return errno;
    const int failure = WriteAndClose(fd, bytes);
    if (failure != 0)
        unlink(path.c_str());
    return failure;
}

std::string PosixFiles::LocalAppDataFolder() const {
    return LocalAppDataFolderFrom(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

std::string LocalAppDataFolderFrom(const char* xdgDataHome, const char* home) {
    if (xdgDataHome && xdgDataHome[0] == '/')
        return xdgDataHome;
    if (home && home[0] == '/')
        return std::string(home) + "/.local/share";
    return {};
}

bool PosixFiles::Exists(const std::string& path) const {
    struct stat status;
    return stat(path.c_str(), &status) == 0;
}

bool PosixFiles::CreateFolder(const std::string& path) {
    // Makes the missing parents too: ~/.local/share may not exist on a fresh account.
    for (size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        mkdir(path.substr(0, slash).c_str(), 0755);
    }
    return mkdir(path.c_str(), 0755) == 0 || errno == EEXIST;
}

bool PosixFiles::WriteFile(const std::string& path, std::string_view bytes) {
    unlink(path.c_str());
    Descriptor file{open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)};
    if (file.fd < 0)
        return false;
    return WriteAll(file.fd, bytes);
}

bool PosixFiles::SaveFile(const std::string& path, std::string_view bytes, std::string& error) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int failure = fd < 0 ? errno : WriteAndClose(fd, bytes);
    if (failure != 0)
        error = std::strerror(failure);
    return failure == 0;
}

std::optional<uint64_t> PosixFiles::FileSize(const std::string& path) const {
    struct stat status;
    if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return static_cast<uint64_t>(status.st_size);
}

std::optional<std::string> PosixFiles::ReadFile(const std::string& path, uint64_t limit) const {
    Descriptor file{open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    struct stat status;
    if (file.fd < 0 || fstat(file.fd, &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    std::string bytes;
    char buffer[65536];
    while (true) {
        const ssize_t got = read(file.fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            return bytes;
        if (bytes.size() + static_cast<uint64_t>(got) > limit)
            return std::nullopt;
        bytes.append(buffer, static_cast<size_t>(got));
    }
}

bool PosixFiles::RemoveFile(const std::string& path, std::string& error) {
    if (unlink(path.c_str()) == 0 || errno == ENOENT)
        return true;
    if (errno == EISDIR || errno == EPERM) {
        // A folder of that name: remove it when it is empty.
        if (rmdir(path.c_str()) == 0)
            return true;
    }
    error = std::strerror(errno);
    return false;
}

}  // namespace varnello::platform
