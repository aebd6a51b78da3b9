// Reading the text of the start-address box.
#pragma once

#include <optional>
#include <string_view>

namespace varnello::viewer {

// The address typed into the box: decimal, or hexadecimal after one or more '$'. Decimal text
// is read up to the first character that is not a digit (after an optional sign), hexadecimal
// text after optional white space, sign and "0x"; no digits give 0, and values beyond a signed
// 32-bit integer become its largest or smallest value. Nothing when decimal text holds any
// of the letters a to f, since the user then meant hexadecimal.
std::optional<int> ParseStartAddress(std::string_view text);

}  // namespace varnello::viewer
