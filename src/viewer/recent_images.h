// The last images and folders opened, newest first: the one list the program keeps between
// runs, in a file of the data folder.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace varnello::viewer {

constexpr size_t kMostRecentImages = 10;

// The list from the file's text, one path a line; blank lines are skipped, and at most
// kMostRecentImages are kept.
std::vector<std::string> ParseRecentImages(std::string_view text);

// The file's text of the list.
std::string RecentImagesText(const std::vector<std::string>& paths);

// Puts `path` first, dropping an older mention of it and the oldest beyond kMostRecentImages.
// A path that cannot stand on a line of the file (one holding a line break) is not kept.
void PutFirst(std::vector<std::string>& paths, const std::string& path);

}  // namespace varnello::viewer
