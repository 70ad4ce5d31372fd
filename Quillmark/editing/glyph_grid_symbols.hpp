// The small symbol images of the glyph tab (sort menu, card-size control, delete item, the
// editor placeholder), drawn in code so that they look the same on every desktop theme.
#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

namespace quillmark::ui {

enum class GlyphTabSymbol {
    arrowUpArrowDown,
    squareGrid3x3,
    squareGrid2x2,
    trash,
    pencilAndScribble,
};

QPixmap glyphTabSymbolPixmap(GlyphTabSymbol symbol, int size, const QColor& color,
                             qreal devicePixelRatio = 1.0);
QIcon glyphTabSymbolIcon(GlyphTabSymbol symbol, const QColor& color);

}  // namespace quillmark::ui
