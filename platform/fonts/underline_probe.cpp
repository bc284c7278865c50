/*
 * Measures an underline by drawing one underlined letter onto a paint device whose engine draws
 * nothing. The engine records the pen whenever it changes and takes the first line it receives,
 * keeping that line's y and the pen's width as the underline's geometry.
 */
#include "platform/fonts/underline_probe.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>

#include "platform/fonts/printer_fonts.h"

namespace {

// A paint engine that draws nothing and keeps the first line it is given:
// QPainter draws a text's underline as a line in the pen of the decoration.
class LineCatcher : public QPaintEngine {
  public:
    LineCatcher() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& changed) override {
        // Only a pen change is kept, so found_ pairs the line with the pen in force when it was
        // drawn.
        if (changed.state() & DirtyPen)
            pen_ = changed.pen();
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawTextItem(const QPointF&, const QTextItem&) override {}
    void drawLines(const QLineF* lines, int count) override {
        if (count > 0 && !caught_) {
            caught_ = true;
            found_ = {lines[0].y1(), pen_.widthF()};
        }
    }
    Type type() const override { return User; }

    UnderlineGeometry Found() const { return found_; }

  private:
    QPen pen_;
    bool caught_ = false;
    UnderlineGeometry found_;
};

class ProbeDevice : public QPaintDevice {
  public:
    QPaintEngine* paintEngine() const override { return &engine_; }
    UnderlineGeometry Found() const { return engine_.Found(); }

  protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
            case PdmWidth:
            case PdmHeight:
                // A 4-inch square at 300 units per inch: 1200 units each way, and 4 * 254 / 10 =
                // 101 millimetres in integer arithmetic.
                return 4 * DeviceUnitsPerInch;
            case PdmWidthMM:
            case PdmHeightMM:
                return 4 * 254 / 10;
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY:
                return DeviceUnitsPerInch;
            case PdmDepth:
                return 32;
            default:
                return QPaintDevice::metric(metric);
        }
    }

  private:
    // Mutable because paintEngine() is const but must hand out an engine it can change.
    mutable LineCatcher engine_;
};

}  // namespace

UnderlineGeometry UnderlineOf(const QFont& font) {
    ProbeDevice device;
    {
        // Scoped so that the painter finishes before the result is read.
        QPainter painter(&device);
        QFont underlined(font);
        underlined.setUnderline(true);
        painter.setFont(underlined);
        painter.drawText(QPointF(0, 0), QStringLiteral("x"));
    }
    return device.Found();
}
