// Fonts asked for by family name, with the system's fonts standing in where a family is missing.
#pragma once

#include <QFont>
#include <QFontDatabase>

namespace varnello::shell {

// `family` at `pointSize` when it is installed; otherwise the system font of `fallback` at that
// size.
QFont RequestedFont(const QString& family, double pointSize, QFontDatabase::SystemFont fallback);

// Unifont, whose two faces draw every character of both Commodore character sets (block and
// box elements, Symbols for Legacy Computing) in one cell width; the system's fixed-pitch font
// with its fallbacks when it is missing.
QFont CommodoreFont();

}  // namespace varnello::shell
