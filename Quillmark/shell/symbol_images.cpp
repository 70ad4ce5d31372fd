/*
 * Paints a fixed set of symbols with QPainter into transparent square pixmaps. Every coordinate is
 * a fraction of the logical size s, so each shape scales with the requested size. The device pixel
 * ratio only sets how many real pixels back it. The triangle, exclamation and eye helpers are
 * shared between symbols, and symbolIcon gathers several sizes of one symbol into a QIcon.
 */
#include "Quillmark/shell/symbol_images.hpp"

#include <QPainter>
#include <QPainterPath>

namespace quillmark::ui {

namespace {

// The stroke runs down the centre from top to bottom, and the dot sits 0.17 s below the stroke.
// The round cap makes the single point a round dot: at s = 16 the pen is 1.76 wide.
void drawExclamation(QPainter& painter, qreal s, qreal top, qreal bottom, const QColor& color) {
    painter.setPen(QPen(color, s * 0.11, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(s * 0.5, top), QPointF(s * 0.5, bottom));
    painter.drawPoint(QPointF(s * 0.5, bottom + s * 0.17));
}

// The apex is at the top centre and the base lies at 0.9 s. It draws with whatever pen and brush
// the caller set, which decides filled or outlined.
void drawTriangle(QPainter& painter, qreal s) {
    QPainterPath triangle;
    triangle.moveTo(s * 0.5, s * 0.08);
    triangle.lineTo(s * 0.95, s * 0.9);
    triangle.lineTo(s * 0.05, s * 0.9);
    triangle.closeSubpath();
    painter.drawPath(triangle);
}

// The eye is two quadratic curves meeting at 0.06 s and 0.94 s. When filled, the lens takes the
// colour and the pupil is white. When outlined, the pupil is drawn in the colour instead.
void drawEye(QPainter& painter, qreal s, const QColor& color, bool filled) {
    QPainterPath eye;
    eye.moveTo(s * 0.06, s * 0.5);
    eye.quadTo(s * 0.5, s * 0.08, s * 0.94, s * 0.5);
    eye.quadTo(s * 0.5, s * 0.92, s * 0.06, s * 0.5);
    painter.setPen(QPen(color, s * 0.08));
    painter.setBrush(filled ? QBrush(color) : QBrush(Qt::NoBrush));
    painter.drawPath(eye);
    painter.setBrush(filled ? QBrush(Qt::white) : QBrush(color));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(s * 0.5, s * 0.5), s * 0.14, s * 0.14);
}

}  // namespace

QPixmap symbolPixmap(Symbol symbol, int size, const QColor& color, qreal devicePixelRatio) {
    // The pixmap holds size times ratio device pixels: size 16 at ratio 2 gives 32 by 32, still
    // drawn as 16 logical pixels.
    QPixmap pixmap(QSize(size, size) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    // A new QPixmap's contents are undefined, so it is cleared to transparent before any drawing.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    // The circle is inset by 0.04 s on each side, so its antialiased edge stays inside the pixmap.
    const QRectF circle(s * 0.04, s * 0.04, s * 0.92, s * 0.92);
    // The check and the cross share this white pen, 0.1 s wide with round caps and joins.
    const QPen whiteMark(Qt::white, s * 0.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);

    switch (symbol) {
        case Symbol::checkmarkCircleFill: {
            painter.setPen(Qt::NoPen);
            painter.setBrush(color);
            painter.drawEllipse(circle);
            painter.setPen(whiteMark);
            painter.setBrush(Qt::NoBrush);
            QPainterPath tick;
            tick.moveTo(s * 0.28, s * 0.52);
            tick.lineTo(s * 0.44, s * 0.68);
            tick.lineTo(s * 0.73, s * 0.36);
            painter.drawPath(tick);
            break;
        }
        // Two diagonals between 0.34 s and 0.66 s cross at the centre. The leftover brush has no
        // effect on lines.
        case Symbol::xmarkCircleFill:
            painter.setPen(Qt::NoPen);
            painter.setBrush(color);
            painter.drawEllipse(circle);
            painter.setPen(whiteMark);
            painter.drawLine(QPointF(s * 0.34, s * 0.34), QPointF(s * 0.66, s * 0.66));
            painter.drawLine(QPointF(s * 0.66, s * 0.34), QPointF(s * 0.34, s * 0.66));
            break;
        case Symbol::exclamationmarkCircleFill:
            painter.setPen(Qt::NoPen);
            painter.setBrush(color);
            painter.drawEllipse(circle);
            drawExclamation(painter, s, s * 0.24, s * 0.56, Qt::white);
            break;
        // The pen is the same colour as the fill, so it rounds the triangle's corners, and the
        // mark is drawn in white.
        case Symbol::exclamationmarkTriangleFill:
            painter.setPen(QPen(color, s * 0.06, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.setBrush(color);
            drawTriangle(painter, s);
            drawExclamation(painter, s, s * 0.36, s * 0.62, Qt::white);
            break;
        // Only the outline is stroked, and the mark takes the symbol's colour so it shows on a
        // transparent background.
        case Symbol::exclamationmarkTriangle:
            painter.setPen(QPen(color, s * 0.06, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.setBrush(Qt::NoBrush);
            drawTriangle(painter, s);
            drawExclamation(painter, s, s * 0.36, s * 0.62, color);
            break;
        case Symbol::docTextImage: {
            painter.setPen(QPen(color, s * 0.04, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(QRectF(s * 0.2, s * 0.08, s * 0.6, s * 0.84), s * 0.06,
                                    s * 0.06);
            // A picture (sun and hill) above three lines of text.
            painter.drawEllipse(QPointF(s * 0.36, s * 0.24), s * 0.05, s * 0.05);
            QPainterPath hill;
            hill.moveTo(s * 0.28, s * 0.46);
            hill.lineTo(s * 0.44, s * 0.32);
            hill.lineTo(s * 0.54, s * 0.4);
            hill.lineTo(s * 0.6, s * 0.35);
            hill.lineTo(s * 0.72, s * 0.46);
            hill.closeSubpath();
            painter.drawPath(hill);
            for (int line = 0; line < 3; ++line) {
                // The three text lines sit at 0.6 s, 0.7 s and 0.8 s, and the last one stops at
                // 0.55 s instead of 0.7 s.
                const qreal y = s * (0.6 + 0.1 * line);
                painter.drawLine(QPointF(s * 0.3, y), QPointF(s * (line == 2 ? 0.55 : 0.7), y));
            }
            break;
        }
        case Symbol::eyeFill:
            drawEye(painter, s, color, true);
            break;
        // The outlined eye is drawn first, then a slash from top-left to bottom-right over it.
        case Symbol::eyeSlash:
            drawEye(painter, s, color, false);
            painter.setPen(QPen(color, s * 0.08, Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(QPointF(s * 0.15, s * 0.12), QPointF(s * 0.85, s * 0.88));
            break;
        case Symbol::squareAndArrowUp: {
            painter.setPen(QPen(color, s * 0.08, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.setBrush(Qt::NoBrush);
            // The box's top edge is left open between 0.36 s and 0.64 s, where the arrow's shaft
            // leaves it.
            QPainterPath box;
            box.moveTo(s * 0.36, s * 0.4);
            box.lineTo(s * 0.2, s * 0.4);
            box.lineTo(s * 0.2, s * 0.92);
            box.lineTo(s * 0.8, s * 0.92);
            box.lineTo(s * 0.8, s * 0.4);
            box.lineTo(s * 0.64, s * 0.4);
            painter.drawPath(box);
            painter.drawLine(QPointF(s * 0.5, s * 0.08), QPointF(s * 0.5, s * 0.64));
            painter.drawLine(QPointF(s * 0.34, s * 0.24), QPointF(s * 0.5, s * 0.08));
            painter.drawLine(QPointF(s * 0.66, s * 0.24), QPointF(s * 0.5, s * 0.08));
            break;
        }
    }
    return pixmap;
}

// Each size is painted at ratio 2, giving 32-, 48- and 64-pixel images from which QIcon picks.
QIcon symbolIcon(Symbol symbol, const QColor& color) {
    QIcon icon;
    for (int size : {16, 24, 32}) {
        icon.addPixmap(symbolPixmap(symbol, size, color, 2.0));
    }
    return icon;
}

}  // namespace quillmark::ui
