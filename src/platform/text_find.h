// Finding every occurrence of a needle in a UTF-8 text, for the find bar of the text views.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace varnello::platform {

struct TextMatch {
    size_t offset;  // in bytes
    size_t length;  // in bytes
};

// Small letters for the capitals of ASCII, Latin-1, Greek and Cyrillic, each replaced by a small
// letter of the same UTF-8 length, so that an offset in the folded text is the same offset in
// `text`. Other bytes, and malformed UTF-8, are kept as they are.
std::string FoldCase(std::string_view text);

// The occurrences of `needle` in `text`, left to right and not overlapping (after a match the
// search goes on behind it), ignoring case as FoldCase does unless `caseSensitive`. An empty
// needle has no occurrences. Both are UTF-8; a match never starts inside a character.
std::vector<TextMatch> FindAll(std::string_view text, std::string_view needle, bool caseSensitive);

// Converts UTF-8 byte offsets and lengths of `matches` in `text`, in ascending order, into
// offsets and lengths in UTF-16 code units (a character above U+FFFF takes two). Takes one pass
// over the text up to the last match.
void ToUtf16Offsets(std::string_view text, std::vector<TextMatch>& matches);

}  // namespace varnello::platform
