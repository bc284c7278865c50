#include "app/window_palette.h"

#include <algorithm>
#include <cmath>

QPalette WindowPalette() {
    // The light palette the window was drawn in, as Qt's Fusion style gives it
    // on a desktop without a theme. Written out, not asked of the style: under
    // a desktop theme the style answers with the theme's colours.
    struct RoleColours {
        QPalette::ColorRole role;
        QRgb normal;  // active and inactive
        QRgb disabled;
    };
    static const RoleColours light[] = {
        {QPalette::WindowText, 0xff000000, 0xffbebebe},
        {QPalette::Button, 0xffefefef, 0xffefefef},
        {QPalette::Light, 0xffffffff, 0xffffffff},
        {QPalette::Midlight, 0xffcacaca, 0xffcacaca},
        {QPalette::Dark, 0xff9f9f9f, 0xffbebebe},
        {QPalette::Mid, 0xffb8b8b8, 0xffb8b8b8},
        {QPalette::Text, 0xff000000, 0xffbebebe},
        {QPalette::BrightText, 0xffffffff, 0xffffffff},
        {QPalette::ButtonText, 0xff000000, 0xffbebebe},
        {QPalette::Base, 0xffffffff, 0xffefefef},
        {QPalette::Window, 0xffefefef, 0xffefefef},
        {QPalette::Shadow, 0xff767676, 0xffb1b1b1},
        {QPalette::Highlight, 0xff308cc6, 0xff919191},
        {QPalette::HighlightedText, 0xffffffff, 0xffffffff},
        {QPalette::Link, 0xff0000ff, 0xff0000ff},
        {QPalette::LinkVisited, 0xffff00ff, 0xffff00ff},
        {QPalette::AlternateBase, 0xfff7f7f7, 0xfff7f7f7},
        {QPalette::ToolTipBase, 0xffffffdc, 0xffffffdc},
        {QPalette::ToolTipText, 0xff000000, 0xff000000},
        {QPalette::PlaceholderText, 0x80000000, 0x80000000},
    };
    // Each role is set one by one: only roles set explicitly stay the
    // window's own when the application's palette changes.
    QPalette own;
    for (const RoleColours& c : light) {
        const QColor normal = QColor::fromRgba(c.normal);
        own.setColor(QPalette::Active, c.role, normal);
        own.setColor(QPalette::Inactive, c.role, normal);
        own.setColor(QPalette::Disabled, c.role, QColor::fromRgba(c.disabled));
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
