// Checks of the glyph canvas's guide names against the guide lines the canvas draws: all five
// shown, within the canvas, none over another, and one above another in the order of their lines.
#pragma once

#include <QLineF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRectF>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <vector>

#include "Quillmark/editing/glyph_canvas.hpp"

namespace quillmark::testing {

// A horizontal line as drawn: its height, where it runs, and its colour.
struct DrawnGuideLine {
    // The row in device coordinates; left and right are ordered so that left is never greater than
    // right.
    double y;
    double left;
    double right;
    QColor colour;
};

// A paint device that keeps the horizontal lines painted on it and draws nothing else.
class GuideLineRecorder : public QPaintDevice {
  public:
    // lines_ is declared before engine_, so the vector exists before the engine takes a reference
    // to it.
    explicit GuideLineRecorder(QSizeF size) : size_(size.toSize()), engine_(lines_) {}

    // paintEngine is const, so engine_ is mutable in order to hand out a non-const pointer.
    QPaintEngine* paintEngine() const override { return &engine_; }
    const std::vector<DrawnGuideLine>& lines() const { return lines_; }

  protected:
    // Reports a 96 dpi device of the given size, with millimetres derived as pixels × 25.4 / 96;
    // for example, 600 pixels gives 600 × 254 / 960 = 158 after integer division.
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
            case PdmWidth:
                return size_.width();
            case PdmHeight:
                return size_.height();
            case PdmWidthMM:
                return size_.width() * 254 / 960;
            case PdmHeightMM:
                return size_.height() * 254 / 960;
            case PdmNumColors:
                return 0;
            case PdmDepth:
                return 32;
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY:
                return 96;
            case PdmDevicePixelRatio:
                return 1;
            case PdmDevicePixelRatioScaled:
                return static_cast<int>(devicePixelRatioFScale());
            default:
                return 0;
        }
    }

  private:
    class Engine : public QPaintEngine {
      public:
        explicit Engine(std::vector<DrawnGuideLine>& lines)
            : QPaintEngine(QPaintEngine::AllFeatures), lines_(lines) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        Type type() const override { return User; }
        // The colour is updated whenever the pen changes, so each recorded line carries the pen
        // colour that was current when it was drawn.
        void updateState(const QPaintEngineState& state) override {
            if (state.state() & DirtyPen) {
                colour_ = state.pen().color();
            }
        }
        // Only horizontal lines of non-zero length are kept; vertical lines, slanted lines and
        // points are dropped.
        void drawLines(const QLineF* lines, int count) override {
            for (int i = 0; i < count; ++i) {
                const QLineF& line = lines[i];
                if (line.y1() == line.y2() && line.x1() != line.x2()) {
                    lines_.push_back({line.y1(), std::min(line.x1(), line.x2()),
                                      std::max(line.x1(), line.x2()), colour_});
                }
            }
        }
        // Paths, polygons, text and pixmaps are accepted and ignored, so the canvas can paint
        // everything it draws without failing.
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF&, const QTextItem&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}

      private:
        std::vector<DrawnGuideLine>& lines_;
        QColor colour_;
    };

    QSize size_;
    std::vector<DrawnGuideLine> lines_;
    mutable Engine engine_;
};

// The drawn line each guide name belongs to, in the order of the names: the line of the name's
// colour; of the two grey lines, the upper one is the ascender's and the lower the descender's.
inline std::vector<DrawnGuideLine> linesOfGuideLabels(
    const editing::GlyphCanvas& canvas, QSizeF size,
    const std::vector<editing::GuideLabel>& labels) {
    // The painter lives in its own scope so that painting has ended before the recorded lines are
    // read.
    GuideLineRecorder recorder(size);
    {
        QPainter painter(&recorder);
        canvas.drawCanvas(painter, size);
    }
    std::vector<DrawnGuideLine> found;
    for (const editing::GuideLabel& label : labels) {
        std::vector<DrawnGuideLine> ofColour;
        for (const DrawnGuideLine& line : recorder.lines()) {
            // rgb() leaves alpha out, so a line matches a label of the same colour whatever its
            // transparency.
            if (line.colour.rgb() == label.colour.rgb()) {
                ofColour.push_back(line);
            }
        }
        // Sorting by y puts the topmost line first. The descender takes the lowest line of its
        // colour and every other label takes the topmost, e.g. grey lines at y 100 and 400 go to
        // the ascender and the descender respectively.
        std::sort(ofColour.begin(), ofColour.end(),
                  [](const DrawnGuideLine& a, const DrawnGuideLine& b) { return a.y < b.y; });
        if (ofColour.empty()) {
            // qFail records the failure, and the empty result makes the caller's size comparison
            // fail as well.
            QTest::qFail(qPrintable("no line drawn for " + label.text), __FILE__, __LINE__);
            return {};
        }
        found.push_back(label.text == "Descender" ? ofColour.back() : ofColour.front());
    }
    return found;
}

// Requires exactly five labels, each non-empty and inside the canvas rectangle, no two of them
// overlapping, and their centres in the same top-to-bottom order as their lines.
inline void checkGuideLabelsApart(const editing::GlyphCanvas& canvas, QSizeF size) {
    const std::vector<editing::GuideLabel> labels = canvas.guideLabels(size);
    QCOMPARE(labels.size(), std::size_t(5));
    const std::vector<DrawnGuideLine> lines = linesOfGuideLabels(canvas, size, labels);
    QCOMPARE(lines.size(), labels.size());
    const QString at = QStringLiteral(" at %1x%2").arg(size.width()).arg(size.height());
    for (std::size_t i = 0; i < labels.size(); ++i) {
        QVERIFY(!labels[i].rect.isEmpty());
        QVERIFY2(QRectF(QPointF(), size).contains(labels[i].rect),
                 qPrintable(labels[i].text + " leaves the canvas" + at));
        for (std::size_t j = 0; j < labels.size(); ++j) {
            // Each pair is tested for overlap once, but the ordering check below looks at both
            // orders of each pair.
            if (j > i) {
                QVERIFY2(!labels[i].rect.intersects(labels[j].rect),
                         qPrintable(labels[i].text + " over " + labels[j].text + at));
            }
            if (lines[i].y < lines[j].y) {
                QVERIFY2(labels[i].rect.center().y() < labels[j].rect.center().y(),
                         qPrintable(labels[i].text + " not above " + labels[j].text + at));
            }
        }
    }
}

}  // namespace quillmark::testing
