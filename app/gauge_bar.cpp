/*
 * Draws a progress bar by hand instead of through the style. It paints a grey frame, a silver
 * inside and a blue fill in proportion to the value. The percentage text is then drawn twice,
 * under two clip rectangles, so each part is in the colour that reads on what lies beneath it.
 */
#include "app/gauge_bar.h"

#include <algorithm>

#include <QPainter>

const QColor GaugeBar::Fill(0, 0, 0xff);
const QColor GaugeBar::Background(0xc0, 0xc0, 0xc0);
const QColor GaugeBar::TextOnFill(0xff, 0xff, 0);
const QColor GaugeBar::TextOnBackground(0, 0, 0);

GaugeBar::GaugeBar(QWidget* parent) : QProgressBar(parent) {
    setRange(0, 100);
    setValue(0);
    setTextVisible(true);
    setAlignment(Qt::AlignCenter);
}

void GaugeBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect frame = rect();
    painter.fillRect(frame, QColor(0x80, 0x80, 0x80));
    const QRect inside = frame.adjusted(1, 1, -1, -1);
    painter.fillRect(inside, Background);
    // A span of at least 1 avoids dividing by zero when the range is empty. For example, with an
    // inside 399 pixels wide and the range 0 to 100, value 50 fills 399*50/100 = 199 pixels.
    const int span = std::max(1, maximum() - minimum());
    const int filled = inside.width() * (value() - minimum()) / span;
    const QRect fill(inside.left(), inside.top(), std::max(0, filled), inside.height());
    painter.fillRect(fill, Fill);

    // The text in two halves, each in the colour that reads on what lies under it.
    const QString percent = text();
    painter.setFont(font());
    painter.setClipRect(fill);
    painter.setPen(TextOnFill);
    painter.drawText(inside, Qt::AlignCenter, percent);
    // The second clip starts one pixel right of the fill and covers the rest, so no pixel gets
    // both text colours.
    painter.setClipRect(
        QRect(fill.right() + 1, inside.top(), inside.width() - fill.width(), inside.height()));
    painter.setPen(TextOnBackground);
    painter.drawText(inside, Qt::AlignCenter, percent);
}
