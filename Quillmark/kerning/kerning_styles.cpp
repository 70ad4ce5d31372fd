/*
 * Builds the small unparented widgets the kerning views share, a sunken divider line and a
 * coloured label, for the caller's layout to take over.
 */
#include "Quillmark/kerning/kerning_styles.hpp"

#include <QFrame>
#include <QLabel>
#include <QPalette>

namespace quillmark::kerning::kerning_style {

QFrame* divider(Qt::Orientation orientation) {
    auto* line = new QFrame;
    line->setFrameShape(orientation == Qt::Horizontal ? QFrame::HLine : QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

QLabel* label(const QString& text, const QFont& font, const QColor& color) {
    auto* label = new QLabel(text);
    label->setFont(font);
    // Starting from the label's current palette keeps every other role as inherited; only the text
    // colour is replaced.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

}  // namespace quillmark::kerning::kerning_style
