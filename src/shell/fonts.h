// Fonts asked for by family name, with the system's fonts standing in where a family is missing.
#pragma once

#include <QFont>
#include <QFontDatabase>
#include <QList>

namespace varnello::shell {

// `family` at `pointSize` when it is installed; otherwise the system font of `fallback` at that
// size.
QFont RequestedFont(const QString& family, double pointSize, QFontDatabase::SystemFont fallback);

// The first of `candidates` that the font system draws with fixed pitch, else the first of the
// system's fixed font, DejaVu Sans Mono, Liberation Mono, Noto Mono and a font found by the
// monospace hint that does, at `pointSize`. A theme's "fixed" font may be a proportional one,
// so each is checked; none is found by listing the font database, which is slow.
QFont FixedPitchFont(const QList<QFont>& candidates, double pointSize);

// The font of the text views and listings: Consolas where it is installed, else a fixed-pitch
// font found by FixedPitchFont, at 11 points.
QFont TextFont();

// Unifont, whose two faces draw every character of both Commodore character sets (block and
// box elements, Symbols for Legacy Computing) in one cell width; the system's fixed-pitch font
// with its fallbacks when it is missing.
QFont CommodoreFont();

}  // namespace varnello::shell
