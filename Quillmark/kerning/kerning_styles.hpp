// The layout pieces the kerning views share: padding, dividers and labels in a given style.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QFrame;
class QLabel;

namespace quillmark::kerning::kerning_style {

// The platform's standard padding around rows and blocks.
inline constexpr int standardPadding = 12;

// A thin line between rows (Horizontal) or columns (Vertical).
QFrame* divider(Qt::Orientation orientation);
// A text in this font and colour.
QLabel* label(const QString& text, const QFont& font, const QColor& color);

}  // namespace quillmark::kerning::kerning_style
