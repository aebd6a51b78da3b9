// Listing colours kept readable on any background: a dark theme's, a high-contrast theme's, or
// white, on which pure red is too faint.
#pragma once

#include <QColor>

namespace varnello::shell {

// The contrast ratio of two colours by their relative luminance, from 1 (the same) to 21
// (black and white).
double ContrastRatio(const QColor& a, const QColor& b);

// `colour` where it has a contrast of at least 4.5:1 against `background`; otherwise the
// nearest shade of it towards black or white, whichever stands out more, that has.
QColor ReadableOn(const QColor& colour, const QColor& background);

}  // namespace varnello::shell
