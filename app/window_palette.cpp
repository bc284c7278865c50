#include "app/window_palette.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <QStyle>
#include <QStyleFactory>

QPalette WindowPalette() {
    // The light palette of the style a desktop without a theme gives.
    const std::unique_ptr<QStyle> style(QStyleFactory::create(QStringLiteral("Fusion")));
    const QPalette light = style->standardPalette();
    // Each role is set one by one: only roles set explicitly stay the
    // window's own when the application's palette changes.
    QPalette own;
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto colorRole = static_cast<QPalette::ColorRole>(role);
            if (colorRole != QPalette::NoRole)
                own.setBrush(group, colorRole, light.brush(group, colorRole));
        }
    return own;
}

namespace {

double Luminance(const QColor& colour) {
    auto channel = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
           0.0722 * channel(colour.blueF());
}

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableOn(const QColor& colour, const QColor& background) {
    QColor shade = colour;
    for (int percent = 100; percent >= 0 && ContrastRatio(shade, background) < ReadableContrast;
         --percent)
        shade = QColor(colour.red() * percent / 100, colour.green() * percent / 100,
                       colour.blue() * percent / 100);
    return shade;
}
