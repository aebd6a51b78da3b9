#include "shell/fonts.h"

#include <QFontInfo>
#include <QStringList>

namespace varnello::shell {

QFont RequestedFont(const QString& family, double pointSize, QFontDatabase::SystemFont fallback) {
    QFont font(family);
    font.setPointSizeF(pointSize);
    if (QFontInfo(font).family().compare(family, Qt::CaseInsensitive) == 0)
        return font;
    QFont system = QFontDatabase::systemFont(fallback);
    system.setPointSizeF(pointSize);
    return system;
}

QFont CommodoreFont() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setFamilies({QStringLiteral("Unifont"), QStringLiteral("Unifont Upper")});
    // The faces are drawn on a grid of 16 pixels.
    font.setPixelSize(16);
    return font;
}

}  // namespace varnello::shell
