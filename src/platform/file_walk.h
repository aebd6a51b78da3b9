// Finding the files of a collection: the files given, and the files with a wanted name anywhere
// below the folders given, through symbolic links.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace varnello::platform {

// Decides from a file's name (no folder) whether the walk takes it.
using NameFilter = std::function<bool(std::string_view name)>;

// The paths of the files named in `paths` and of the files below their folders whose names
// `wanted` takes, in natural order (NaturalLess: d2 before d10). Every path that cannot be read
// goes to `problems` as a line "PATH: reason": a missing path, an unreadable folder, an entry
// that vanished during the walk, a symbolic link back to a folder above it (not followed).
std::vector<std::string> FindFiles(const std::vector<std::string>& paths, const NameFilter& wanted,
                                   std::vector<std::string>& problems);

}  // namespace varnello::platform
