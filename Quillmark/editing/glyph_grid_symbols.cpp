#include "Quillmark/editing/glyph_grid_symbols.hpp"

#include <QPainter>
#include <QPainterPath>

namespace quillmark::ui {

namespace {

void drawGrid(QPainter& painter, qreal s, int cells) {
    const qreal margin = s * 0.1;
    const qreal gap = s * 0.08;
    const qreal cell = (s - 2 * margin - (cells - 1) * gap) / cells;
    for (int row = 0; row < cells; ++row) {
        for (int column = 0; column < cells; ++column) {
            painter.drawRoundedRect(
                QRectF(margin + column * (cell + gap), margin + row * (cell + gap), cell, cell),
                cell * 0.2, cell * 0.2);
        }
    }
}

void drawArrow(QPainter& painter, qreal s, qreal x, bool up) {
    const qreal tip = up ? s * 0.12 : s * 0.88;
    const qreal tail = up ? s * 0.88 : s * 0.12;
    const qreal head = up ? s * 0.18 : -s * 0.18;
    painter.drawLine(QPointF(x, tip), QPointF(x, tail));
    painter.drawLine(QPointF(x, tip), QPointF(x - s * 0.14, tip + head));
    painter.drawLine(QPointF(x, tip), QPointF(x + s * 0.14, tip + head));
}

}  // namespace

QPixmap glyphTabSymbolPixmap(GlyphTabSymbol symbol, int size, const QColor& color,
                             qreal devicePixelRatio) {
    QPixmap pixmap(QSize(size, size) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    const QPen line(color, qMax<qreal>(1.0, s * 0.08), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);

    switch (symbol) {
        case GlyphTabSymbol::arrowUpArrowDown:
            painter.setPen(line);
            drawArrow(painter, s, s * 0.32, true);
            drawArrow(painter, s, s * 0.68, false);
            break;
        case GlyphTabSymbol::squareGrid3x3:
        case GlyphTabSymbol::squareGrid2x2:
            painter.setPen(Qt::NoPen);
            painter.setBrush(color);
            drawGrid(painter, s, symbol == GlyphTabSymbol::squareGrid3x3 ? 3 : 2);
            break;
        case GlyphTabSymbol::trash: {
            painter.setPen(line);
            painter.drawLine(QPointF(s * 0.15, s * 0.24), QPointF(s * 0.85, s * 0.24));
            painter.drawLine(QPointF(s * 0.4, s * 0.12), QPointF(s * 0.6, s * 0.12));
            QPainterPath can;
            can.moveTo(s * 0.24, s * 0.3);
            can.lineTo(s * 0.3, s * 0.9);
            can.lineTo(s * 0.7, s * 0.9);
            can.lineTo(s * 0.76, s * 0.3);
            painter.drawPath(can);
            break;
        }
        case GlyphTabSymbol::pencilAndScribble: {
            painter.setPen(line);
            QPainterPath scribble;
            scribble.moveTo(s * 0.08, s * 0.84);
            scribble.cubicTo(s * 0.2, s * 0.7, s * 0.3, s * 0.98, s * 0.42, s * 0.84);
            scribble.cubicTo(s * 0.5, s * 0.74, s * 0.56, s * 0.92, s * 0.64, s * 0.86);
            painter.drawPath(scribble);
            QPainterPath pencil;
            pencil.moveTo(s * 0.5, s * 0.62);
            pencil.lineTo(s * 0.8, s * 0.12);
            pencil.lineTo(s * 0.92, s * 0.2);
            pencil.lineTo(s * 0.62, s * 0.7);
            pencil.lineTo(s * 0.48, s * 0.76);
            pencil.closeSubpath();
            painter.drawPath(pencil);
            break;
        }
    }
    return pixmap;
}

QIcon glyphTabSymbolIcon(GlyphTabSymbol symbol, const QColor& color) {
    QIcon icon;
    for (int size : {16, 24, 32}) {
        icon.addPixmap(glyphTabSymbolPixmap(symbol, size, color));
    }
    return icon;
}

}  // namespace quillmark::ui
