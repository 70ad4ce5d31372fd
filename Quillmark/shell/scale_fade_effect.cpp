/*
 * Draws its widget scaled about the centre and faded by one clamped factor. A factor of 1 draws
 * the source untouched. Any lower factor draws the source pixmap with its opacity and its scale
 * both multiplied by that factor.
 */
#include "Quillmark/shell/scale_fade_effect.hpp"

#include <QPainter>
#include <algorithm>

namespace quillmark::shell {

void ScaleFadeEffect::setFactor(qreal factor) {
    // Out-of-range values are clamped, so 1.3 becomes 1 and -0.2 becomes 0. The effect then
    // repaints.
    factor_ = std::clamp(factor, 0.0, 1.0);
    update();
}

void ScaleFadeEffect::draw(QPainter* painter) {
    if (factor_ >= 1.0) {
        drawSource(painter);
        return;
    }
    QPoint offset;
    const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset);
    const QRectF box(offset, pixmap.deviceIndependentSize());
    const qreal scale = std::max(factor_, minimumScale);
    painter->save();
    painter->setOpacity(painter->opacity() * factor_);
    painter->translate(box.center());
    painter->scale(scale, scale);
    painter->translate(-box.center());
    painter->drawPixmap(offset, pixmap);
    painter->restore();
}

}  // namespace quillmark::shell
