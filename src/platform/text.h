// Small text helpers standing in for the wide-string services of the original platform.
// All text in the program is UTF-8 in std::string.
#pragma once

#include <cstdarg>
#include <string>
#include <string_view>

namespace varnello::platform {

// Appends one Unicode code point to `out` as UTF-8.
void AppendUtf8(std::string& out, char32_t codePoint);

// True when `text` is well-formed UTF-8.
bool IsValidUtf8(std::string_view text);

// Each byte of `text` as the character of the same code (ISO 8859-1), in UTF-8.
std::string Latin1ToUtf8(std::string_view text);

// printf-style formatting into a std::string.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Converts the ASCII letters a to z to A to Z; every other byte is kept.
std::string ToUpperAscii(std::string_view text);

// Converts the ASCII letters A to Z to a to z; every other byte is kept.
std::string ToLowerAscii(std::string_view text);

// True when the two texts are equal, ignoring the case of ASCII letters.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

// Appends `text` to an HTML page with <, > and & written as entities.
void AppendHtmlEscaped(std::string& page, std::string_view text);

// Removes leading and trailing white space (blank, tab, CR, LF).
std::string_view TrimLeft(std::string_view text);
std::string_view TrimRight(std::string_view text);

}  // namespace varnello::platform
