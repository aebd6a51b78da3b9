#include "viewer/name_pattern.h"

#include "platform/text.h"

namespace varnello::viewer {

namespace {

// The length of the UTF-8 character at `at`: a lead byte and its continuation bytes.
size_t CharacterLength(std::string_view text, size_t at) {
    size_t length = 1;
    while (at + length < text.size() &&
           (static_cast<unsigned char>(text[at + length]) & 0xC0) == 0x80)
        ++length;
    return length;
}

}  // namespace

bool MatchesNamePattern(std::string_view patternText, std::string_view nameText) {
    const std::string pattern = platform::ToLowerAscii(patternText);
    const std::string name = platform::ToLowerAscii(nameText);
    // Greedy matching that goes back to the last star on a mismatch: linear in practice, and
    // never more than pattern length times name length.
    size_t p = 0;
    size_t n = 0;
    size_t starP = std::string::npos;
    size_t starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && pattern[p] == '?') {
            ++p;
            n += CharacterLength(name, n);
        } else if (p < pattern.size() && pattern[p] == name[n]) {
            ++p;
            ++n;
        } else if (starP != std::string::npos) {
            p = starP + 1;
            starN += CharacterLength(name, starN);
            n = starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

}  // namespace varnello::viewer
