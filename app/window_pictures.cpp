/*
 * Draws the window's pictures in code onto transparent, antialiased pixmaps. Paint gives the
 * 32-pixel button icons a common frame: it clears the square, hands the painter to the caller's
 * drawing, then wraps the result in an icon. ProgramPicture draws one 64-unit design scaled to any
 * pixel size, and ProgramIcon gathers it at five sizes into the window icon.
 */
#include "app/window_pictures.h"

#include <functional>

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// The painter is ended before the pixmap is wrapped, so every stroke the drawing made is in the
// icon.
QIcon Paint(int size, const std::function<void(QPainter&)>& draw) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    painter.end();
    return QIcon(pixmap);  // QIcon derives the greyed disabled state itself
}

}  // namespace

QPixmap ProgramPicture(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Drawn on a 64-unit square, like the scalable icon installed with the program.
    p.scale(size / 64.0, size / 64.0);
    // A sheet of listing paper with a bold first line and a framed heading.
    p.setPen(QPen(QColor(40, 40, 40), 2));
    // The sheet spans x 10 to 54 and y 4 to 60 in the 64-unit square; everything else is drawn
    // inside it.
    p.setBrush(QColor(255, 255, 240));
    p.drawRect(10, 4, 44, 56);
    p.setPen(QPen(QColor(0, 0, 128), 4));
    p.drawLine(16, 14, 40, 14);
    p.setPen(QPen(QColor(90, 90, 90), 2));
    // Five ruled lines at y 24, 31, 38, 45 and 52; the last stays above the sheet's bottom edge at
    // 60.
    for (int y = 24; y <= 52; y += 7)
        p.drawLine(16, y, 48, y);
    p.setPen(QPen(QColor(0, 128, 0), 2));
    p.setBrush(Qt::NoBrush);
    // The frame spans y 34 to 43, so it boxes the ruled line at y 38 as the heading.
    p.drawRect(14, 34, 38, 9);
    return pixmap;
}

QIcon ProgramIcon() {
    QIcon icon;
    // Five pixel sizes of the same design; the icon chooses among them by the size it is asked
    // for.
    for (int size : {16, 32, 48, 64, 128})
        icon.addPixmap(ProgramPicture(size));
    return icon;
}

QIcon PrintPicture() {
    return Paint(32, [](QPainter& p) {
        p.setPen(QPen(QColor(0, 90, 0), 1.5));
        p.setBrush(Qt::white);
        p.drawRect(9, 3, 14, 10);  // paper going in
        p.setBrush(QColor(0, 150, 0));
        p.drawRoundedRect(3, 12, 26, 11, 2, 2);  // printer body
        p.setBrush(Qt::white);
        p.drawRect(8, 20, 16, 9);  // printed sheet
        p.setPen(QPen(QColor(0, 90, 0), 1));
        p.drawLine(10, 23, 22, 23);
        p.drawLine(10, 26, 19, 26);
    });
}

QIcon HelpPicture() {
    return Paint(32, [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 0, 255));
        p.drawEllipse(3, 3, 26, 26);
        QFont font("Liberation Serif");
        font.setPixelSize(22);
        font.setBold(true);
        p.setFont(font);
        p.setPen(Qt::white);
        // The "?" is centred in the same 26-pixel square as the circle, so it sits in the circle's
        // middle.
        p.drawText(QRect(3, 3, 26, 26), Qt::AlignCenter, QStringLiteral("?"));
    });
}

QIcon ExitPicture() {
    return Paint(32, [](QPainter& p) {
        p.setPen(QPen(QColor(128, 0, 0), 1.5));
        p.setBrush(QColor(200, 40, 40));
        p.drawRect(6, 3, 14, 26);  // door
        p.setBrush(QColor(255, 220, 0));
        p.drawEllipse(16, 15, 3, 3);
        QPainterPath arrow;
        arrow.moveTo(20, 16);
        arrow.lineTo(29, 16);
        p.setPen(QPen(QColor(200, 0, 0), 2.5));
        p.drawPath(arrow);
        // These two strokes meet the shaft's end at (29, 16) and form the arrowhead.
        p.drawLine(25, 12, 29, 16);
        p.drawLine(25, 20, 29, 16);
    });
}

QIcon FailedPicture() {
    return Paint(32, [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(176, 0, 0));
        p.drawEllipse(2, 2, 28, 28);
        p.setBrush(Qt::white);
        p.drawRect(14, 7, 4, 12);
        // A tall bar above a small square, both white on the red circle.
        p.drawRect(14, 22, 4, 4);
    });
}
