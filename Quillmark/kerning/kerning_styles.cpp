#include "Quillmark/kerning/kerning_styles.hpp"

#include <QApplication>
#include <QFontDatabase>
#include <QFrame>
#include <QLabel>

namespace quillmark::ui::kerning_style {

namespace {

QFont scaled(qreal factor, bool bold = false) {
    QFont font = QApplication::font();
    font.setPointSizeF(font.pointSizeF() * factor);
    font.setBold(bold);
    return font;
}

}  // namespace

QFont body() {
    return scaled(1.0);
}
QFont headline() {
    return scaled(1.0, true);
}
QFont subheadline() {
    return scaled(0.88);
}
QFont caption() {
    return scaled(0.8);
}
QFont title2() {
    return scaled(1.35);
}
QFont title3() {
    return scaled(1.18);
}

QFont monospaced(QFont font) {
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSizeF(font.pointSizeF());
    fixed.setBold(font.bold());
    return fixed;
}

QColor accent(const QPalette& palette) {
    return palette.color(QPalette::Highlight);
}
QColor secondary(const QPalette& palette) {
    return palette.color(QPalette::PlaceholderText);
}
QColor primaryLabel(const QPalette& palette) {
    return palette.color(QPalette::WindowText);
}
QColor textBackground(const QPalette& palette) {
    return palette.color(QPalette::Base);
}

QColor withOpacity(QColor color, qreal opacity) {
    color.setAlphaF(static_cast<float>(color.alphaF() * opacity));
    return color;
}

QFrame* divider(Qt::Orientation orientation) {
    auto* line = new QFrame;
    line->setFrameShape(orientation == Qt::Horizontal ? QFrame::HLine : QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

QLabel* label(const QString& text, const QFont& font, const QColor& color) {
    auto* label = new QLabel(text);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

}  // namespace quillmark::ui::kerning_style
