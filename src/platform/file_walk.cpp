#include "platform/file_walk.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>
#include <utility>

#include "platform/natural_order.h"

namespace varnello::platform {

namespace {

class Walk {
  public:
    Walk(const NameFilter& wanted, std::vector<std::string>& images,
         std::vector<std::string>& problems)
        : wanted_(wanted), images_(images), problems_(problems) {}

    void Path(const std::string& path) {
        struct stat status;
        if (stat(path.c_str(), &status) != 0) {
            Problem(path, std::strerror(errno));
        } else if (S_ISDIR(status.st_mode)) {
            Folder(path, status);
        } else {
            images_.push_back(path);  // named on the command line: read whatever its name
        }
    }

  private:
    void Folder(const std::string& path, const struct stat& status) {
        // A folder that is its own ancestor was reached through a symbolic link.
        const std::pair<dev_t, ino_t> id{status.st_dev, status.st_ino};
        if (!ancestors_.insert(id).second) {
            Problem(path, "symbolic link loop, not followed");
            return;
        }
        std::vector<std::pair<std::string, unsigned char>> entries;
        if (DIR* folder = opendir(path.c_str())) {
            errno = 0;
            while (const dirent* entry = readdir(folder)) {
                if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                    entries.emplace_back(entry->d_name, entry->d_type);
            }
            if (errno != 0)
                Problem(path, std::strerror(errno));
            closedir(folder);
        } else {
            Problem(path, std::strerror(errno));
        }
        const std::string prefix = path.ends_with('/') ? path : path + '/';
        for (const auto& [name, type] : entries) {
            const std::string child = prefix + name;
            if (type == DT_REG) {
                if (wanted_(name))
                    images_.push_back(child);
                continue;
            }
            // Folders, links and entries of an unknown kind are looked at through any link.
            if (type != DT_DIR && type != DT_LNK && type != DT_UNKNOWN) {
                if (wanted_(name))
                    images_.push_back(child);  // a pipe or a device: refused when read
                continue;
            }
            struct stat childStatus;
            if (stat(child.c_str(), &childStatus) != 0) {
                if (wanted_(name) || type == DT_DIR)
                    Problem(child, std::strerror(errno));  // vanished, or a dangling link
            } else if (S_ISDIR(childStatus.st_mode)) {
                Folder(child, childStatus);
            } else if (wanted_(name)) {
                images_.push_back(child);
            }
        }
        ancestors_.erase(id);
    }

    void Problem(const std::string& path, const std::string& reason) {
        problems_.push_back(path + ": " + reason);
    }

    const NameFilter& wanted_;
    std::vector<std::string>& images_;
    std::vector<std::string>& problems_;
    std::set<std::pair<dev_t, ino_t>> ancestors_;
};

}  // namespace

std::vector<std::string> FindFiles(const std::vector<std::string>& paths, const NameFilter& wanted,
                                   std::vector<std::string>& problems) {
    std::vector<std::string> images;
    Walk walk(wanted, images, problems);
    for (const std::string& path : paths) {
        walk.Path(path);
    }
    // Numbered folders and images in the order of their numbers: d2 before d10.
    std::sort(images.begin(), images.end(),
              [](const std::string& a, const std::string& b) { return NaturalLess(a, b); });
    return images;
}

}  // namespace varnello::platform
