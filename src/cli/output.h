// The standard streams of varnello-cli, written with write(2): the program sets up no stream
// library at start-up, and a view goes out in one call. A descriptor that takes no more (a
// closed pipe) is given up quietly.
#pragma once

#include <string_view>

#include "platform/posix_files.h"

namespace varnello::cli {

inline void Out(std::string_view text) {
    platform::WriteAll(1, text);
}
inline void Err(std::string_view text) {
    platform::WriteAll(2, text);
}

}  // namespace varnello::cli
