#include "app/window_palette.h"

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
