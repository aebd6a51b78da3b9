#include "platform/path.h"

namespace varnello::platform {

std::string_view PathFindFileName(std::string_view path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view PathFindExtension(std::string_view path) {
    const std::string_view name = PathFindFileName(path);
    const size_t dot = name.find_last_of('.');
    return dot == std::string_view::npos ? std::string_view{} : name.substr(dot);
}

}  // namespace varnello::platform
