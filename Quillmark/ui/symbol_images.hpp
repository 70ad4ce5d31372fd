// The small symbol images of the views, drawn in code so that they look the same on every
// desktop theme.
#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

namespace quillmark::ui {

enum class Symbol {
    checkmarkCircleFill,
    xmarkCircleFill,
    exclamationmarkCircleFill,
    exclamationmarkTriangleFill,
    exclamationmarkTriangle,
    docTextImage,
    eyeFill,
    eyeSlash,
    squareAndArrowUp,
    arrowUpArrowDown,
    squareGrid3x3,
    squareGrid2x2,
    trash,
    trashStriped,
    pencilAndScribble,
    plus,
    wandAndStars,
    arrowLeftArrowRight,
    sliderHorizontal3,
    infoCircleFill,
    checkmark,
};

QPixmap symbolPixmap(Symbol symbol, int size, const QColor& color, qreal devicePixelRatio = 1.0);
// The symbol at 16, 24 and 32 points, each drawn for the given pixel ratio.
QIcon symbolIcon(Symbol symbol, const QColor& color, qreal devicePixelRatio = 2.0);

}  // namespace quillmark::ui
