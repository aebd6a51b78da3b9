// Reverse video in plain UTF-8 text: the characters between kReverseOn and kReverseOff are drawn
// with foreground and background swapped. The two are the C0 codes Shift Out and Shift In, which
// no text shown in the window holds otherwise.
#pragma once

#include <string>
#include <string_view>

namespace varnello::platform {

constexpr char kReverseOn = '\x0E';
constexpr char kReverseOff = '\x0F';

// The text without its reverse-video marks.
inline std::string WithoutReverseMarks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c != kReverseOn && c != kReverseOff)
            out += c;
    }
    return out;
}

}  // namespace varnello::platform
