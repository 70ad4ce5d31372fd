// The text styles and colours of the kerning views, derived from the application's font and
// palette.
#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>

class QFrame;
class QLabel;

namespace quillmark::ui::kerning_style {

QFont body();
QFont headline();
QFont subheadline();
QFont caption();
QFont title2();
QFont title3();
// The same font in the monospaced design (names, values).
QFont monospaced(QFont font);

QColor accent(const QPalette& palette);
QColor secondary(const QPalette& palette);
QColor primaryLabel(const QPalette& palette);
QColor textBackground(const QPalette& palette);
QColor withOpacity(QColor color, qreal opacity);

// The platform's standard padding around rows and blocks.
inline constexpr int standardPadding = 12;

// A thin line between rows (Horizontal) or columns (Vertical).
QFrame* divider(Qt::Orientation orientation);
// A text in this font and colour.
QLabel* label(const QString& text, const QFont& font, const QColor& color);

inline const QColor systemBlue(0, 122, 255);
inline const QColor systemPurple(175, 82, 222);

}  // namespace quillmark::ui::kerning_style
