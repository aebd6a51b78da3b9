#include "shell/readable_colour.h"

#include <algorithm>
#include <cmath>

namespace varnello::shell {

namespace {

constexpr double kLeastContrast = 4.5;

double Linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    return 0.2126 * Linear(rgb.redF()) + 0.7152 * Linear(rgb.greenF()) +
           0.0722 * Linear(rgb.blueF());
}

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableOn(const QColor& colour, const QColor& background) {
    if (ContrastRatio(colour, background) >= kLeastContrast)
        return colour;
    // Black or white always reaches 4.5:1 against one side; step towards the one that does.
    const QColor target =
        ContrastRatio(Qt::black, background) >= ContrastRatio(Qt::white, background)
            ? QColor(Qt::black)
            : QColor(Qt::white);
    const QColor from = colour.toRgb();
    constexpr int kSteps = 64;
    for (int step = 1; step < kSteps; ++step) {
        const double t = static_cast<double>(step) / kSteps;
        const QColor shade = QColor::fromRgbF(
            static_cast<float>(from.redF() + (target.redF() - from.redF()) * t),
            static_cast<float>(from.greenF() + (target.greenF() - from.greenF()) * t),
            static_cast<float>(from.blueF() + (target.blueF() - from.blueF()) * t));
        if (ContrastRatio(shade, background) >= kLeastContrast)
            return shade.toRgb();
    }
    return target;
}

}  // namespace varnello::shell
