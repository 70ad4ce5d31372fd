// The text styles of the glyph tab (title 2, title 3, body, caption), derived from the
// desktop's base font in the proportions of the usual type ramp.
#pragma once

#include <QFont>

namespace quillmark::ui {

enum class TextStyle { title2, title3, body, caption };

inline QFont textStyleFont(QFont base, TextStyle style) {
    const qreal size = base.pointSizeF() > 0 ? base.pointSizeF() : 10.0;
    switch (style) {
        case TextStyle::title2:
            base.setPointSizeF(size * 17.0 / 13.0);
            break;
        case TextStyle::title3:
            base.setPointSizeF(size * 15.0 / 13.0);
            break;
        case TextStyle::body:
            base.setPointSizeF(size);
            break;
        case TextStyle::caption:
            base.setPointSizeF(size * 10.0 / 13.0);
            break;
    }
    return base;
}

}  // namespace quillmark::ui
