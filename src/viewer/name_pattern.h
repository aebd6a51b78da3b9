// File-name patterns of `ls --name`.
#pragma once

#include <string_view>

namespace varnello::viewer {

// True when `name` (UTF-8) matches `pattern`: `*` matches any run of characters, `?` exactly
// one character, anything else itself, ASCII letters without regard to case.
bool MatchesNamePattern(std::string_view pattern, std::string_view name);

}  // namespace varnello::viewer
