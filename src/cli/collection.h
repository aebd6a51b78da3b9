// The walk of ls over a collection: the images given or found below the folders given, read by
// several threads and handed on in the order of the paths.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cli/options.h"
#include "platform/sha256.h"

namespace varnello::cli {

// One entry of an image, for dupes: its digest, none when it holds no file that can be read.
struct HashedFile {
    int row = 0;
    std::string name;
    std::optional<platform::Sha256Digest> sha256;
    size_t size = 0;
};

struct HashedImage {
    std::string path;
    std::vector<HashedFile> files;  // directory order
};

// What one path gives: its lines, its messages, whether it could be read, and for dupes each
// image read (several for a host archive).
struct ImageOutput {
    std::string out;
    std::string err;
    bool ok = true;
    std::vector<HashedImage> images;
};

// Reads every image of options.paths on options.jobs threads; `each` gets each path's output in
// the order of the paths, before its messages are written. False when a path or an image could
// not be read.
bool WalkCollection(const Options& options, const std::function<void(ImageOutput&)>& each);

}  // namespace varnello::cli
