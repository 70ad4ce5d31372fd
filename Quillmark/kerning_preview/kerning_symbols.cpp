/*
 * Draws the kerning views' symbols as strokes into a transparent square pixmap, with every
 * coordinate a fraction of the side length so each symbol scales with the requested size.
 * kerningSymbolPixmap sets up a high-DPI pixmap and an antialiased painter, drawSymbol sets a
 * round-capped pen about 9% of the side wide and draws the chosen shapes, and kerningSymbolIcon
 * gathers three sizes into one icon.
 */
#include "Quillmark/kerning_preview/kerning_symbols.hpp"

#include <QPainter>
#include <QPainterPath>

namespace quillmark::ui {

namespace {

// Draws a horizontal arrow at height y between 10% and 90% of the width; back is the barbs' offset
// from the tip, positive for a left-pointing arrow so they trail to the right. For s = 20 pointing
// left: tip 2, tail 18, barbs end at x 6, y ± 2.8.
void drawArrow(QPainter& painter, qreal s, qreal y, bool pointsLeft) {
    const qreal tip = pointsLeft ? s * 0.1 : s * 0.9;
    const qreal tail = pointsLeft ? s * 0.9 : s * 0.1;
    const qreal back = pointsLeft ? s * 0.2 : -s * 0.2;
    painter.drawLine(QPointF(tail, y), QPointF(tip, y));
    painter.drawLine(QPointF(tip, y), QPointF(tip + back, y - s * 0.14));
    painter.drawLine(QPointF(tip, y), QPointF(tip + back, y + s * 0.14));
}

void drawSymbol(QPainter& painter, KerningSymbol symbol, qreal s, const QColor& color) {
    // The pen width scales with size, 1.8 pixels for a 20-pixel symbol; no brush keeps outlines
    // such as the trash can's path unfilled.
    const QPen line(color, s * 0.09, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(line);
    painter.setBrush(Qt::NoBrush);
    switch (symbol) {
        case KerningSymbol::plus:
            painter.drawLine(QPointF(s * 0.5, s * 0.15), QPointF(s * 0.5, s * 0.85));
            painter.drawLine(QPointF(s * 0.15, s * 0.5), QPointF(s * 0.85, s * 0.5));
            break;
        case KerningSymbol::trash: {
            painter.drawLine(QPointF(s * 0.15, s * 0.22), QPointF(s * 0.85, s * 0.22));
            painter.drawLine(QPointF(s * 0.4, s * 0.1), QPointF(s * 0.6, s * 0.1));
            QPainterPath can;
            can.moveTo(s * 0.24, s * 0.22);
            can.lineTo(s * 0.3, s * 0.9);
            can.lineTo(s * 0.7, s * 0.9);
            can.lineTo(s * 0.76, s * 0.22);
            painter.drawPath(can);
            painter.drawLine(QPointF(s * 0.43, s * 0.38), QPointF(s * 0.43, s * 0.75));
            painter.drawLine(QPointF(s * 0.57, s * 0.38), QPointF(s * 0.57, s * 0.75));
            break;
        }
        case KerningSymbol::wandAndStars: {
            painter.drawLine(QPointF(s * 0.12, s * 0.88), QPointF(s * 0.62, s * 0.38));
            // After the wand, a thinner pen draws three plus-shaped sparkles, each 16% of the side
            // across.
            painter.setPen(QPen(color, s * 0.06, Qt::SolidLine, Qt::RoundCap));
            for (const QPointF& star : {QPointF(s * 0.75, s * 0.2), QPointF(s * 0.4, s * 0.18),
                                        QPointF(s * 0.82, s * 0.55)}) {
                painter.drawLine(star - QPointF(s * 0.08, 0), star + QPointF(s * 0.08, 0));
                painter.drawLine(star - QPointF(0, s * 0.08), star + QPointF(0, s * 0.08));
            }
            break;
        }
        case KerningSymbol::arrowLeftArrowRight:
            drawArrow(painter, s, s * 0.32, true);
            drawArrow(painter, s, s * 0.68, false);
            break;
        case KerningSymbol::sliderHorizontal3:
            // Each pair is a track height and a knob position as fractions; the pen is reset each
            // pass because drawing the knob switches to no pen and a filled brush.
            for (const auto& [y, knob] : {std::pair{0.25, 0.3}, {0.5, 0.65}, {0.75, 0.45}}) {
                painter.setPen(QPen(color, s * 0.07, Qt::SolidLine, Qt::RoundCap));
                painter.drawLine(QPointF(s * 0.1, s * y), QPointF(s * 0.9, s * y));
                painter.setPen(Qt::NoPen);
                painter.setBrush(color);
                painter.drawEllipse(QPointF(s * knob, s * y), s * 0.09, s * 0.09);
            }
            break;
        case KerningSymbol::infoCircleFill:
            painter.setPen(Qt::NoPen);
            painter.setBrush(color);
            painter.drawEllipse(QRectF(s * 0.04, s * 0.04, s * 0.92, s * 0.92));
            // White marks over the filled disc: a stem and a dot, the dot a round-capped point as
            // wide as the pen.
            painter.setPen(QPen(Qt::white, s * 0.11, Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(QPointF(s * 0.5, s * 0.45), QPointF(s * 0.5, s * 0.74));
            painter.drawPoint(QPointF(s * 0.5, s * 0.28));
            break;
        case KerningSymbol::checkmark:
            painter.drawPolyline(QPolygonF({QPointF(s * 0.15, s * 0.52), QPointF(s * 0.4, s * 0.78),
                                            QPointF(s * 0.86, s * 0.22)}));
            break;
    }
}

}  // namespace

QPixmap kerningSymbolPixmap(KerningSymbol symbol, int size, const QColor& color,
                            qreal devicePixelRatio) {
    // The pixmap has size × ratio device pixels while painting stays in size logical units: size
    // 16 at ratio 2 gives 32×32 pixels drawn with s = 16.
    QPixmap pixmap(QSize(size, size) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    drawSymbol(painter, symbol, size, color);
    return pixmap;
}

QIcon kerningSymbolIcon(KerningSymbol symbol, const QColor& color) {
    QIcon icon;
    // Three pixmaps at ratio 1 let QIcon pick the closest size wherever it is drawn.
    for (const int size : {16, 24, 32}) {
        icon.addPixmap(kerningSymbolPixmap(symbol, size, color));
    }
    return icon;
}

}  // namespace quillmark::ui
