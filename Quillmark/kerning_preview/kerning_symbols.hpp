// The symbol images of the kerning views that the shell's set lacks, drawn in code.
#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

namespace quillmark::ui {

enum class KerningSymbol {
    plus,
    trash,
    wandAndStars,
    arrowLeftArrowRight,
    sliderHorizontal3,
    infoCircleFill,
    checkmark,
};

QPixmap kerningSymbolPixmap(KerningSymbol symbol, int size, const QColor& color,
                            qreal devicePixelRatio = 1.0);
QIcon kerningSymbolIcon(KerningSymbol symbol, const QColor& color);

}  // namespace quillmark::ui
