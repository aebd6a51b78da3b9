// Finding the images of a collection: the files given, and the .d64 and .d71 files anywhere
// below the folders given.
#pragma once

#include <string>
#include <vector>

namespace varnello::cli {

// The image paths, sorted. Every path that cannot be read goes to `problems` as a line
// "PATH: reason": a missing path, an unreadable folder, an entry that vanished during the walk,
// a symbolic link back to a folder above it (not followed).
std::vector<std::string> FindImages(const std::vector<std::string>& paths,
                                    std::vector<std::string>& problems);

}  // namespace varnello::cli
