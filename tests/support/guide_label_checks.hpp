// Checks of the glyph canvas's guide names as it places them: all five shown, within the canvas,
// none over another, and one above another in the order of their lines.
#pragma once

#include <QRectF>
#include <QTest>
#include <vector>

#include "Quillmark/editing/glyph_canvas.hpp"

namespace quillmark::testing {

// Where each name stands when nothing is in its way, in drawing order: baseline, x-height, cap
// height and ascender 10 points above their lines, the descender's 10 points below its own.
inline std::vector<double> wishedGuideLabelHeights(const ui::GlyphCanvas& canvas, QSizeF size) {
    const ui::CanvasMapping m = ui::CanvasMapping::of(size, canvas.metrics());
    const ui::CanvasMetrics& metrics = canvas.metrics();
    return {m.y(0) - 10, m.y(metrics.xHeight) - 10, m.y(metrics.capHeight) - 10,
            m.y(metrics.ascender) - 10, m.y(metrics.descender) + 10};
}

inline void checkGuideLabelsApart(const ui::GlyphCanvas& canvas, QSizeF size) {
    const std::vector<ui::GuideLabel> labels = canvas.guideLabels(size);
    QCOMPARE(labels.size(), std::size_t(5));
    const std::vector<double> wished = wishedGuideLabelHeights(canvas, size);
    const QString at = QStringLiteral(" at %1x%2").arg(size.width()).arg(size.height());
    for (std::size_t i = 0; i < labels.size(); ++i) {
        QVERIFY(!labels[i].rect.isEmpty());
        QVERIFY2(QRectF(QPointF(), size).contains(labels[i].rect),
                 qPrintable(labels[i].text + " leaves the canvas" + at));
        for (std::size_t j = 0; j < labels.size(); ++j) {
            if (j > i) {
                QVERIFY2(!labels[i].rect.intersects(labels[j].rect),
                         qPrintable(labels[i].text + " over " + labels[j].text + at));
            }
            if (wished[i] < wished[j]) {
                QVERIFY2(labels[i].rect.center().y() < labels[j].rect.center().y(),
                         qPrintable(labels[i].text + " not above " + labels[j].text + at));
            }
        }
    }
}

}  // namespace quillmark::testing
