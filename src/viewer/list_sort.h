// Sorting the directory list by a column.
#pragma once

#include <string_view>

#include "viewer/dir_rows.h"

namespace varnello::viewer {

// Compares two keys character by character with the letters A to Z taken as a to z; a key
// that is a prefix of the other is smaller. Returns <0, 0 or >0. Keys are UTF-8 of characters
// below U+10000, so comparing bytes orders them as their 16-bit character codes would.
int CompareKeys(std::string_view a, std::string_view b);

// Sorts rows 0 to n-1 ascending by the text of `column` followed by that of a second column
// (Sector after Track, File Name after every other column) with a Shell sort. Not stable:
// rows with equal keys may change places, exactly as they always have in this list.
void SortRowsByColumn(DirRows& rows, int n, int column);

}  // namespace varnello::viewer
