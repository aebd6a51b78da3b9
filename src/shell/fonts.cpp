#include "shell/fonts.h"

#include <QFontInfo>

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

}  // namespace varnello::shell
