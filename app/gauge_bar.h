#pragma once
// Gauge1: a progress bar 0 to 100 with its percentage as text, drawn flat in
// its own colours whatever the desktop's style and theme.
#include <QColor>
#include <QProgressBar>

class GaugeBar : public QProgressBar {
  public:
    explicit GaugeBar(QWidget* parent);

    static const QColor Fill;        // blue
    static const QColor Background;  // silver
    // The percentage reads on both: yellow over the fill, black over the rest.
    static const QColor TextOnFill;
    static const QColor TextOnBackground;

  protected:
    void paintEvent(QPaintEvent* event) override;
};
