/*
 * Maps a surface font to a QFont after registering, once per process, substitutes for common
 * family names; bold, italic and underline come from the style bits, and kerning is switched off.
 */
#include "platform/fonts/printer_fonts.h"

namespace {

void PinSubstitutions() {
    static const bool pinned = [] {
        QFont::insertSubstitution("Times New Roman", "Liberation Serif");
        QFont::insertSubstitution("Arial", "Liberation Sans");
        QFont::insertSubstitution("Courier", "Liberation Mono");
        QFont::insertSubstitution("Courier New", "Liberation Mono");
        return true;
    }();
    (void)pinned;
}

}  // namespace

QFont PrinterFont(const SurfaceFont& font) {
    PinSubstitutions();
    QFont qfont(QString::fromStdString(font.name));
    // A size of zero or less becomes 1 point.
    qfont.setPointSize(font.size > 0 ? font.size : 1);
    qfont.setBold((font.style & StyleBold) != 0);
    qfont.setItalic((font.style & StyleItalic) != 0);
    qfont.setUnderline((font.style & StyleUnderline) != 0);
    qfont.setKerning(false);
    return qfont;
}
