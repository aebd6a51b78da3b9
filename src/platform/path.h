// Path helpers with the semantics the viewer expects of the operating system's path functions.
#pragma once

#include <string>
#include <string_view>

namespace varnello::platform {

// The file-name part of a path: the text after the last '/'.
std::string_view PathFindFileName(std::string_view path);

// The extension of the file-name part: from its last '.', dot included; empty when there is none.
std::string_view PathFindExtension(std::string_view path);

}  // namespace varnello::platform
