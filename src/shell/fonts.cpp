#include "shell/fonts.h"

#include <QFontInfo>
#include <QStringList>

namespace varnello::shell {

namespace {

// Known fixed-pitch families, tried in turn after the system's fixed font.
constexpr const char* kFixedFamilies[] = {"DejaVu Sans Mono", "Liberation Mono", "Noto Mono"};

QFont AtSize(QFont font, double pointSize) {
    font.setPointSizeF(pointSize);
    return font;
}

}  // namespace

QFont RequestedFont(const QString& family, double pointSize, QFontDatabase::SystemFont fallback) {
    QFont font(family);
    font.setPointSizeF(pointSize);
    if (QFontInfo(font).family().compare(family, Qt::CaseInsensitive) == 0)
        return font;
    QFont system = QFontDatabase::systemFont(fallback);
    system.setPointSizeF(pointSize);
    return system;
}

QFont FixedPitchFont(const QList<QFont>& candidates, double pointSize) {
    QList<QFont> tries;
    for (const QFont& candidate : candidates) {
        tries << AtSize(candidate, pointSize);
    }
    tries << AtSize(QFontDatabase::systemFont(QFontDatabase::FixedFont), pointSize);
    for (const char* family : kFixedFamilies) {
        tries << AtSize(QFont(family), pointSize);
    }
    for (const QFont& font : tries) {
        if (QFontInfo(font).fixedPitch())
            return font;
    }
    QFont hinted = AtSize(QFont(QStringLiteral("monospace")), pointSize);
    hinted.setStyleHint(QFont::Monospace);
    hinted.setFixedPitch(true);
    if (QFontInfo(hinted).fixedPitch())
        return hinted;
    hinted.setStyleHint(QFont::TypeWriter);
    // No fixed-pitch font at all: the line view still keeps its columns in cells.
    return hinted;
}

QFont TextFont() {
    // Consolas where it is installed; a family put in its place counts only when fixed-pitch.
    return FixedPitchFont({QFont(QStringLiteral("Consolas"))}, 11);
}

QFont CommodoreFont() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setFamilies({QStringLiteral("Unifont"), QStringLiteral("Unifont Upper")});
    // The faces are drawn on a grid of 16 pixels.
    font.setPixelSize(16);
    return font;
}

}  // namespace varnello::shell
