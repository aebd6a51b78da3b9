#include "viewer/start_address.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>

#include "platform/text.h"

namespace varnello::viewer {

namespace {

int ClampToInt(long long value) {
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// An optional sign and the decimal digits after it; no leading white space is skipped.
int ReadDecimal(std::string_view text) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = std::min(value * 10 + (text[i] - '0'), static_cast<long long>(INT_MAX) + 1);
    }
    return ClampToInt(negative ? -value : value);
}

}  // namespace

std::optional<int> ParseStartAddress(std::string_view text) {
    const std::string copy = platform::ToLowerAscii(text);
    if (copy.empty() || copy[0] != '$') {
        if (copy.find_first_of("abcdef") != std::string::npos)
            return std::nullopt;
        return ReadDecimal(copy);
    }
    const size_t digits = copy.find_first_not_of('$');
    if (digits == std::string::npos)
        return 0;
    // strtoll saturates at the limits of long long, far beyond those of int.
    return ClampToInt(std::strtoll(copy.c_str() + digits, nullptr, 16));
}

}  // namespace varnello::viewer
