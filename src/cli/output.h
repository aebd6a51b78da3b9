// The standard streams of varnello-cli, written with write(2): the program sets up no stream
// library at start-up, and a view goes out in one call.
#pragma once

#include <string_view>

namespace varnello::cli {

// Writes all of `text`; gives up quietly when the descriptor takes no more (a closed pipe).
void WriteAll(int fd, std::string_view text);

inline void Out(std::string_view text) {
    WriteAll(1, text);
}
inline void Err(std::string_view text) {
    WriteAll(2, text);
}

}  // namespace varnello::cli
