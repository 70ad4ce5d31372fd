/*
 * Formats and paints one row of the kerning list. The pair names go on the left in the monospaced
 * body font and the signed value is right-aligned in the caption font, over the style's normal
 * item background. sizeHint adds the widths of both texts and the padding, so a row is wide enough
 * for its names and value side by side.
 */
#include "Quillmark/kerning/kerning_pair_row.hpp"

#include <QApplication>
#include <QPainter>
#include <cstdio>

#include "Quillmark/kerning/kerning_pair_list.hpp"
#include "Quillmark/ui/view_style.hpp"

namespace quillmark::kerning {

namespace {

constexpr int horizontalPadding = 8;
constexpr int verticalPadding = 5;

}  // namespace

std::string KerningPairRow::valueText() const {
    char text[64];
    // "%+.0f" always shows a sign and rounds to a whole number: -12.6 gives "-13", 5 gives "+5", 0
    // gives "+0".
    std::snprintf(text, sizeof text, "%+.0f", pair.value);
    return text;
}

void KerningPairRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
    // A copy with its text cleared, so the style draws the background and selection highlight
    // while the delegate draws both texts itself.
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    background.text.clear();
    // The view's own style when there is one, else the application style.
    QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, option.widget);

    const auto row = index.data(KerningPairListModel::rowRole).value<KerningPairRow>();
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette& palette = option.palette;
    // Both texts share this area, inset 8 points at the sides and 5 at top and bottom: one aligned
    // left, one aligned right.
    const QRect area = option.rect.adjusted(horizontalPadding, verticalPadding, -horizontalPadding,
                                            -verticalPadding);

    // Saving and restoring leaves the caller's font and pen as they were.
    painter->save();
    painter->setFont(ui::style::monospacedFont(ui::style::TextStyle::body));
    painter->setPen(palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter,
                      QString::fromStdString(row.namesText()));

    painter->setFont(ui::style::monospacedFont(ui::style::TextStyle::caption));
    QColor valueColor =
        row.valueIsAccented() ? ui::style::accent(palette) : ui::style::secondaryLabel(palette);
    // On a selected row the highlighted-text colour replaces the accent, so the value is drawn in
    // the same colour as the names.
    if (selected) {
        valueColor = palette.color(QPalette::HighlightedText);
    }
    painter->setPen(valueColor);
    painter->drawText(area, Qt::AlignRight | Qt::AlignVCenter,
                      QString::fromStdString(row.valueText()));
    painter->restore();
}

QSize KerningPairRowDelegate::sizeHint(const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const {
    const auto row = index.data(KerningPairListModel::rowRole).value<KerningPairRow>();
    const QFontMetrics names(ui::style::monospacedFont(ui::style::TextStyle::body));
    const QFontMetrics value(ui::style::monospacedFont(ui::style::TextStyle::caption));
    // Four paddings, 32 points: one on each side plus room between the texts. Names 40 wide and
    // value 20 wide give 92; the height is the names font's height plus 10.
    const int width = names.horizontalAdvance(QString::fromStdString(row.namesText())) +
                      value.horizontalAdvance(QString::fromStdString(row.valueText())) +
                      4 * horizontalPadding;
    (void)option;
    return {width, names.height() + 2 * verticalPadding};
}

}  // namespace quillmark::kerning
