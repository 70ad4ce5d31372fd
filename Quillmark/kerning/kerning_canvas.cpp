/*
 * Draws a pair's two glyphs side by side, the right one shifted by the kerning value and scaled to
 * fit, and turns a horizontal left-button drag into a new kerning value. Everything it draws or
 * changes comes from the Inputs given to setInputs. The host calls handleMouseDown,
 * handleMouseDragged and handleMouseUp in that order. Drags write through kerningValue.set as they
 * move, and one undo entry from the press value to the final value is reported on mouse-up.
 */
#include "Quillmark/kerning/kerning_canvas.hpp"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "Quillmark/ui/outline_path.hpp"
#include "Quillmark/ui/view_style.hpp"

namespace quillmark::kerning {

namespace {

// Maps font units to widget pixels and flips y, because font y grows upward and Qt's y grows
// downward. With scale 0.5, left -20 and height 400, font point (100, 200) maps to (margin + 60,
// 400 - (margin + 100)).
struct Mapping {
    double scale;
    double left;
    double height;

    QPointF map(core::Point point, double offset) const {
        return {x(point.x + offset), y(point.y)};
    }
    double x(double fontX) const { return KerningCanvas::margin + (fontX - left) * scale; }
    double y(double fontY) const { return height - (KerningCanvas::margin + fontY * scale); }
};

// The glyph's outline in canvas coordinates, shifted right by `offset` font units.
QPainterPath glyphPath(const core::Glyph& glyph, const Mapping& mapping, double offset) {
    return ui::outlinePath(glyph.fontPath, [&](core::Point p) { return mapping.map(p, offset); });
}

}  // namespace

KerningCanvas::KerningCanvas(QWidget* parent) : QWidget(parent) {
    setObjectName("kerningCanvas");
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

// update() only schedules a repaint.
void KerningCanvas::setInputs(Inputs inputs) {
    inputs_ = std::move(inputs);
    update();
}

// The smaller of the two scales is used, so both the em height and the pair's full width fit
// inside the margins. A zero extent with positive room gives an infinite width scale, so the
// height decides. Zero room and zero extent give NaN, which fitPair turns into 0.
double KerningCanvas::fitScale(QSizeF size, double extent) {
    const double byHeight = (size.height() - 2 * margin) / emHeight;
    const double byWidth = (size.width() - 2 * margin) / extent;
    return byHeight < byWidth ? byHeight : byWidth;
}

// The extent spans the leftmost to the rightmost of the left glyph's origin and advance and the
// right glyph's origin and end. With advances 600 and 500 and kerning -80, the points are 0, 600,
// 520 and 1020, so the extent is 1020. With kerning -700 they are 0, 600, -100 and 400, so left is
// -100 and the extent is 700.
KerningCanvas::Fit KerningCanvas::fitPair(QSizeF size, double leftAdvance, double rightAdvance,
                                          double kerning) {
    const double rightOrigin = leftAdvance + kerning;
    const double left = std::min({0.0, leftAdvance, rightOrigin, rightOrigin + rightAdvance});
    const double right = std::max({0.0, leftAdvance, rightOrigin, rightOrigin + rightAdvance});
    const double scale = fitScale(size, right - left);
    // A canvas smaller than its margins has no room: nothing is drawn and drags change nothing.
    return {std::isfinite(scale) && scale > 0 ? scale : 0.0, left};
}

// Only the left button starts a drag. The value at the press is kept for the drag's arithmetic and
// for the undo entry. Clearing isDragging_ means a click without movement registers nothing.
void KerningCanvas::handleMouseDown(QPointF location, ui::MouseButton button) {
    if (button != ui::MouseButton::left) {
        return;
    }
    leftButtonDown_ = true;
    dragStartLocation_ = location;
    isDragging_ = false;
    originalKerningValue_ = inputs_.kerningValue.get ? inputs_.kerningValue.get() : 0;
}

void KerningCanvas::handleMouseDragged(QPointF location, QSizeF size) {
    if (!leftButtonDown_ || !inputs_.leftGlyph || !inputs_.rightGlyph) {
        return;
    }
    // The scale of the press holds for the whole drag, however the drawing rescales meanwhile.
    const double scale = fitPair(size, inputs_.leftGlyph->advanceWidth(),
                                 inputs_.rightGlyph->advanceWidth(), originalKerningValue_)
                             .scale;
    isDragging_ = true;
    // A canvas with no room to draw gives no scale; no value comes from it.
    if (scale <= 0) {
        return;
    }
    // Pixels moved are converted back to font units: at scale 0.5, a press value of -40 and 30 px
    // to the right give 20. The result is held within ±dragLimit.
    const double value =
        std::max(std::min(originalKerningValue_ + (location.x() - dragStartLocation_.x()) / scale,
                          dragLimit),
                 -dragLimit);
    inputs_.kerningValue.set(value);
}

// An undo entry is reported only after a drag, from the press value to the current one. The button
// state is cleared either way.
void KerningCanvas::handleMouseUp() {
    if (isDragging_ && inputs_.registerUndo) {
        inputs_.registerUndo(originalKerningValue_, inputs_.kerningValue.get());
    }
    isDragging_ = false;
    leftButtonDown_ = false;
}

// Paints a baseline under the whole pair and the left glyph. It adds a dashed line at the left
// glyph's advance from the baseline up to emHeight, then the right glyph placed at that advance
// plus k. For a non-zero k, an arrow at font height 500 spans the gap between the advance and the
// right glyph's origin.
void KerningCanvas::drawPair(QPainter& painter, QSizeF size) const {
    if (!inputs_.leftGlyph || !inputs_.rightGlyph || !inputs_.kerningValue.get) {
        return;
    }
    const double k = inputs_.kerningValue.get();
    const double leftAdvance = inputs_.leftGlyph->advanceWidth();
    const double rightAdvance = inputs_.rightGlyph->advanceWidth();
    const Fit fit = fitPair(size, leftAdvance, rightAdvance, k);
    if (fit.scale <= 0) {
        return;
    }
    const Mapping mapping{fit.scale, fit.left, size.height()};
    const QPalette& colors = palette();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);

    painter.setPen(QPen(ui::style::withOpacity(ui::style::baselineGuide, 0.3), 1));
    painter.drawLine(QPointF(mapping.x(0), mapping.y(0)),
                     QPointF(mapping.x(leftAdvance + rightAdvance + k), mapping.y(0)));

    const QColor outlineColor = ui::style::primaryLabel(colors);
    painter.fillPath(glyphPath(*inputs_.leftGlyph, mapping, 0), outlineColor);

    QPen dashed(ui::style::withOpacity(ui::style::edgeGuide, 0.5), 1.5, Qt::CustomDashLine,
                Qt::FlatCap, Qt::MiterJoin);
    // Qt measures dashes in pen widths.
    dashed.setDashPattern({5 / 1.5, 3 / 1.5});
    dashed.setDashOffset(0);
    dashed.setMiterLimit(10);
    painter.setPen(dashed);
    painter.drawLine(QPointF(mapping.x(leftAdvance), mapping.y(0)),
                     QPointF(mapping.x(leftAdvance), mapping.y(emHeight)));

    painter.fillPath(glyphPath(*inputs_.rightGlyph, mapping, leftAdvance + k), outlineColor);

    if (k != 0) {
        const double arrowY = mapping.y(500);
        const double leftTip = mapping.x(leftAdvance);
        const double rightTip = mapping.x(leftAdvance + k);
        // The heads open toward the arrow's inside: for k > 0, the left head points left and the
        // right head points right. For k < 0 both flip.
        const double back = k > 0 ? 6 : -6;
        painter.setPen(QPen(ui::style::accent(colors), 2));
        painter.drawLine(QPointF(leftTip, arrowY), QPointF(rightTip, arrowY));
        for (const auto& [tip, toward] :
             {std::pair{leftTip, leftTip + back}, std::pair{rightTip, rightTip - back}}) {
            painter.drawLine(QPointF(tip, arrowY), QPointF(toward, arrowY - 6));
            painter.drawLine(QPointF(tip, arrowY), QPointF(toward, arrowY + 6));
        }
    }
    painter.restore();
}

// The background is filled even when drawPair draws nothing, such as when a glyph is missing or
// the canvas has no room.
void KerningCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), ui::style::textBackground(palette()));
    drawPair(painter, size());
}

}  // namespace quillmark::kerning
