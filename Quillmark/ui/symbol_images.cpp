/*
 * Draws each Symbol into a square, transparent pixmap using antialiased QPainter shapes, with
 * every coordinate a fraction of the size s so each symbol scales with it. symbolPixmap prepares
 * the pixmap for the pixel ratio, builds the shared pens and the inset circle, then switches on
 * the symbol and calls the helpers below for shapes that several symbols share. Pen and brush
 * state carries from one painter call to the next within a symbol, so each case sets what it needs
 * before drawing. symbolIcon gathers three sizes of the same drawing into one QIcon.
 */
#include "Quillmark/ui/symbol_images.hpp"

#include <QPainter>
#include <QPainterPath>
#include <utility>

namespace quillmark::ui {

namespace {

// Draws a vertical bar from top to bottom and then a dot 0.17·s below the bar's end. The round cap
// makes the single drawPoint a round dot as wide as the pen, 0.11·s. The caller's brush is left as
// it was.
void drawExclamation(QPainter& painter, qreal s, qreal top, qreal bottom, const QColor& color) {
    painter.setPen(QPen(color, s * 0.11, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(s * 0.5, top), QPointF(s * 0.5, bottom));
    painter.drawPoint(QPointF(s * 0.5, bottom + s * 0.17));
}

// A closed triangle with its apex at the top centre and its base at 0.9·s, inset 0.05·s on each
// side. It is stroked and filled with whatever pen and brush the caller set.
void drawTriangle(QPainter& painter, qreal s) {
    QPainterPath triangle;
    triangle.moveTo(s * 0.5, s * 0.08);
    triangle.lineTo(s * 0.95, s * 0.9);
    triangle.lineTo(s * 0.05, s * 0.9);
    triangle.closeSubpath();
    painter.drawPath(triangle);
}

// The almond outline is two quadratic curves meeting at 0.06·s and 0.94·s on the middle line,
// followed by a pupil of radius 0.14·s. When filled, the eye is solid with a white pupil; when
// not, only the outline shows, with a solid pupil. The pen is cleared before the pupil so it has
// no outline, and the caller's pen and brush are left replaced.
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

// Lays out cells×cells rounded squares inside a 0.1·s margin with 0.08·s gaps. With s = 24 and 3
// cells: the margin is 2.4, the gap is 1.92, and each cell is (24 − 4.8 − 3.84) / 3 = 5.12 wide,
// with a corner radius of 1.024. Pen and brush come from the caller.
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

// Draws a shaft from 0.12·s to 0.88·s at column x, with two barbs from the tip. head carries the
// sign, so the barbs run back along the shaft in both directions. Pointing up with s = 16, the tip
// is at y = 1.92 and the barbs end at y = 4.8, 2.24 to either side.
void drawVerticalArrow(QPainter& painter, qreal s, qreal x, bool up) {
    const qreal tip = up ? s * 0.12 : s * 0.88;
    const qreal tail = up ? s * 0.88 : s * 0.12;
    const qreal head = up ? s * 0.18 : -s * 0.18;
    painter.drawLine(QPointF(x, tip), QPointF(x, tail));
    painter.drawLine(QPointF(x, tip), QPointF(x - s * 0.14, tip + head));
    painter.drawLine(QPointF(x, tip), QPointF(x + s * 0.14, tip + head));
}

// Mirrors the vertical arrow on row y: pointing left puts the tip at 0.1·s and the barb ends 0.2·s
// to its right, 0.14·s above and below.
void drawHorizontalArrow(QPainter& painter, qreal s, qreal y, bool pointsLeft) {
    const qreal tip = pointsLeft ? s * 0.1 : s * 0.9;
    const qreal tail = pointsLeft ? s * 0.9 : s * 0.1;
    const qreal back = pointsLeft ? s * 0.2 : -s * 0.2;
    painter.drawLine(QPointF(tail, y), QPointF(tip, y));
    painter.drawLine(QPointF(tip, y), QPointF(tip + back, y - s * 0.14));
    painter.drawLine(QPointF(tip, y), QPointF(tip + back, y + s * 0.14));
}

// A lid with its handle above a tapering can whose rim is at `rim`.
void drawTrashCan(QPainter& painter, qreal s, qreal lid, qreal rim) {
    // The lid spans 0.15·s to 0.85·s, with its handle 0.12·s above it. The can is an open path
    // with no top edge, running from the rim down to 0.9·s and narrowing from 0.24–0.76·s to
    // 0.3–0.7·s.
    painter.drawLine(QPointF(s * 0.15, lid), QPointF(s * 0.85, lid));
    painter.drawLine(QPointF(s * 0.4, lid - s * 0.12), QPointF(s * 0.6, lid - s * 0.12));
    QPainterPath can;
    can.moveTo(s * 0.24, rim);
    can.lineTo(s * 0.3, s * 0.9);
    can.lineTo(s * 0.7, s * 0.9);
    can.lineTo(s * 0.76, rim);
    painter.drawPath(can);
}

}  // namespace

// The pixmap has size × ratio device pixels, but with the ratio set on it the painter works in the
// size's units, so everything below uses s = size. For example, size 16 at ratio 2 gives a 32×32
// pixmap drawn on a 16-unit grid. It starts transparent so only strokes and fills show.
QPixmap symbolPixmap(Symbol symbol, int size, const QColor& color, qreal devicePixelRatio) {
    QPixmap pixmap(QSize(size, size) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    // The circle is inset 0.04·s on every side and is shared by all the filled-circle symbols.
    const QRectF circle(s * 0.04, s * 0.04, s * 0.92, s * 0.92);
    const QPen whiteMark(Qt::white, s * 0.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    // thinLine never drops below 1 unit: at s = 10, 0.08·s is 0.8, so the width becomes 1; at s =
    // 32 it is 2.56.
    const QPen thinLine(color, qMax<qreal>(1.0, s * 0.08), Qt::SolidLine, Qt::RoundCap,
                        Qt::RoundJoin);
    const QPen mediumLine(color, s * 0.09, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);

    switch (symbol) {
        case Symbol::checkmarkCircleFill: {
            // Filled-circle symbols first draw the disc with no outline, then a white mark on top
            // of it.
            painter.setPen(Qt::NoPen);
            painter.setBrush(color);
            painter.drawEllipse(circle);
            painter.setPen(whiteMark);
            // The brush is cleared because the tick is an open path, and a brush would fill the
            // triangle it encloses.
            painter.setBrush(Qt::NoBrush);
            QPainterPath tick;
            tick.moveTo(s * 0.28, s * 0.52);
            tick.lineTo(s * 0.44, s * 0.68);
            tick.lineTo(s * 0.73, s * 0.36);
            painter.drawPath(tick);
            break;
        }
        case Symbol::xmarkCircleFill:
            painter.setPen(Qt::NoPen);
            painter.setBrush(color);
            painter.drawEllipse(circle);
            // The brush stays as the fill colour here; only straight lines follow, so nothing gets
            // filled.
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
        case Symbol::exclamationmarkTriangleFill:
            // The round-joined stroke softens the triangle's corners. The unfilled variant below
            // uses the same shape, and its mark takes the symbol colour instead of white.
            painter.setPen(QPen(color, s * 0.06, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.setBrush(color);
            drawTriangle(painter, s);
            drawExclamation(painter, s, s * 0.36, s * 0.62, Qt::white);
            break;
        case Symbol::exclamationmarkTriangle:
            painter.setPen(QPen(color, s * 0.06, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.setBrush(Qt::NoBrush);
            drawTriangle(painter, s);
            drawExclamation(painter, s, s * 0.36, s * 0.62, color);
            break;
        case Symbol::docTextImage: {
            painter.setPen(QPen(color, s * 0.04, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.setBrush(Qt::NoBrush);
            // The page is a rounded rectangle from 0.2·s to 0.8·s across and 0.08·s to 0.92·s
            // down, stroked with a thin pen and left unfilled.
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
            // Three text lines at 0.6, 0.7 and 0.8·s; the last stops at 0.55·s rather than 0.7·s.
            for (int line = 0; line < 3; ++line) {
                const qreal y = s * (0.6 + 0.1 * line);
                painter.drawLine(QPointF(s * 0.3, y), QPointF(s * (line == 2 ? 0.55 : 0.7), y));
            }
            break;
        }
        case Symbol::eyeFill:
            drawEye(painter, s, color, true);
            break;
        case Symbol::eyeSlash:
            drawEye(painter, s, color, false);
            // The slash runs from upper left to lower right across the outline-only eye.
            painter.setPen(QPen(color, s * 0.08, Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(QPointF(s * 0.15, s * 0.12), QPointF(s * 0.85, s * 0.88));
            break;
        case Symbol::squareAndArrowUp: {
            painter.setPen(QPen(color, s * 0.08, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.setBrush(Qt::NoBrush);
            QPainterPath box;
            // The box is open at the top between 0.36·s and 0.64·s, leaving room for the arrow
            // shaft at 0.5·s. The shaft runs from the tip at 0.08·s down to 0.64·s, inside the
            // box.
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
        case Symbol::arrowUpArrowDown:
            painter.setPen(thinLine);
            drawVerticalArrow(painter, s, s * 0.32, true);
            drawVerticalArrow(painter, s, s * 0.68, false);
            break;
        case Symbol::squareGrid3x3:
        case Symbol::squareGrid2x2:
            // Grid cells are filled with no outline; the symbol decides whether there are 3 or 2
            // cells per side.
            painter.setPen(Qt::NoPen);
            painter.setBrush(color);
            drawGrid(painter, s, symbol == Symbol::squareGrid3x3 ? 3 : 2);
            break;
        case Symbol::trash:
            painter.setPen(thinLine);
            // The plain can has its lid at 0.24·s above a rim at 0.3·s. The striped can puts both
            // at 0.22·s, so its sides meet the lid, and adds two stripes.
            drawTrashCan(painter, s, s * 0.24, s * 0.3);
            break;
        case Symbol::trashStriped:
            painter.setPen(mediumLine);
            drawTrashCan(painter, s, s * 0.22, s * 0.22);
            painter.drawLine(QPointF(s * 0.43, s * 0.38), QPointF(s * 0.43, s * 0.75));
            painter.drawLine(QPointF(s * 0.57, s * 0.38), QPointF(s * 0.57, s * 0.75));
            break;
        case Symbol::pencilAndScribble: {
            painter.setPen(thinLine);
            QPainterPath scribble;
            // The scribble is two cubic curves waving along the bottom left, under the pencil. The
            // pencil is a closed, slanted outline whose point ends at 0.48·s, 0.76·s.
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
        case Symbol::plus:
            painter.setPen(mediumLine);
            painter.drawLine(QPointF(s * 0.5, s * 0.15), QPointF(s * 0.5, s * 0.85));
            painter.drawLine(QPointF(s * 0.15, s * 0.5), QPointF(s * 0.85, s * 0.5));
            break;
        case Symbol::wandAndStars:
            painter.setPen(mediumLine);
            painter.drawLine(QPointF(s * 0.12, s * 0.88), QPointF(s * 0.62, s * 0.38));
            painter.setPen(QPen(color, s * 0.06, Qt::SolidLine, Qt::RoundCap));
            // Each star is a plus of two strokes 0.16·s long, drawn with a thinner pen than the
            // wand.
            for (const QPointF& star : {QPointF(s * 0.75, s * 0.2), QPointF(s * 0.4, s * 0.18),
                                        QPointF(s * 0.82, s * 0.55)}) {
                painter.drawLine(star - QPointF(s * 0.08, 0), star + QPointF(s * 0.08, 0));
                painter.drawLine(star - QPointF(0, s * 0.08), star + QPointF(0, s * 0.08));
            }
            break;
        case Symbol::arrowLeftArrowRight:
            painter.setPen(mediumLine);
            drawHorizontalArrow(painter, s, s * 0.32, true);
            drawHorizontalArrow(painter, s, s * 0.68, false);
            break;
        case Symbol::sliderHorizontal3:
            // Each row is a track line with a knob on it. The pen is set again on every pass
            // because drawing the knob clears it to NoPen.
            for (const auto& [y, knob] : {std::pair{0.25, 0.3}, {0.5, 0.65}, {0.75, 0.45}}) {
                painter.setPen(QPen(color, s * 0.07, Qt::SolidLine, Qt::RoundCap));
                painter.drawLine(QPointF(s * 0.1, s * y), QPointF(s * 0.9, s * y));
                painter.setPen(Qt::NoPen);
                painter.setBrush(color);
                painter.drawEllipse(QPointF(s * knob, s * y), s * 0.09, s * 0.09);
            }
            break;
        case Symbol::infoCircleFill:
            painter.setPen(Qt::NoPen);
            painter.setBrush(color);
            painter.drawEllipse(circle);
            // Unlike the exclamation mark, the dot sits above the bar, at 0.28·s.
            painter.setPen(QPen(Qt::white, s * 0.11, Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(QPointF(s * 0.5, s * 0.45), QPointF(s * 0.5, s * 0.74));
            painter.drawPoint(QPointF(s * 0.5, s * 0.28));
            break;
        case Symbol::checkmark:
            painter.setPen(mediumLine);
            // A three-point polyline, so the two strokes share one round join at the bottom.
            painter.drawPolyline(QPolygonF({QPointF(s * 0.15, s * 0.52), QPointF(s * 0.4, s * 0.78),
                                            QPointF(s * 0.86, s * 0.22)}));
            break;
    }
    return pixmap;
}

// Each added pixmap carries devicePixelRatio, so at the default ratio 2 the 32-unit image is 64×64
// pixels.
QIcon symbolIcon(Symbol symbol, const QColor& color, qreal devicePixelRatio) {
    QIcon icon;
    for (int size : {16, 24, 32}) {
        icon.addPixmap(symbolPixmap(symbol, size, color, devicePixelRatio));
    }
    return icon;
}

}  // namespace quillmark::ui
