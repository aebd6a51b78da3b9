/*
 * Writes a whole text to a descriptor, resuming after partial or interrupted writes and giving up
 * silently on any other failure.
 */
#include "cli/output.h"

#include <unistd.h>

#include <cerrno>

namespace varnello::cli {

void WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        text.remove_prefix(static_cast<size_t>(n));
    }
}

}  // namespace varnello::cli
