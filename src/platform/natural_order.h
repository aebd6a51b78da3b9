// The order people expect of numbered names: d1, d2, d10 rather than d1, d10, d2.
#pragma once

#include <string_view>

namespace varnello::platform {

enum class LetterCase { Sensitive, Folded };

// True when `a` comes before `b`. Runs of digits compare as the numbers they write, every other
// byte by its value (with `Folded`, A to Z as a to z). Names that still compare equal (d01 and
// d1, or File and file when folded) are ordered byte by byte, so the order is total.
bool NaturalLess(std::string_view a, std::string_view b,
                 LetterCase letters = LetterCase::Sensitive);

}  // namespace varnello::platform
