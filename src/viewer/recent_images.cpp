#include "viewer/recent_images.h"

#include <algorithm>

namespace varnello::viewer {

std::vector<std::string> ParseRecentImages(std::string_view text) {
    std::vector<std::string> paths;
    while (!text.empty() && paths.size() < kMostRecentImages) {
        const size_t end = std::min(text.find('\n'), text.size());
        if (end > 0)
            paths.emplace_back(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return paths;
}

std::string RecentImagesText(const std::vector<std::string>& paths) {
    std::string text;
    for (const std::string& path : paths)
        text += path + '\n';
    return text;
}

void PutFirst(std::vector<std::string>& paths, const std::string& path) {
    if (path.empty() || path.find_first_of("\r\n") != std::string::npos)
        return;
    std::erase(paths, path);
    paths.insert(paths.begin(), path);
    if (paths.size() > kMostRecentImages)
        paths.resize(kMostRecentImages);
}

}  // namespace varnello::viewer
