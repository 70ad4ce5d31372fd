/*
 * Computes the geometry of one glyph-grid card and paints it. The card is a square tile cardSize
 * wide, then captionSpacing, a character line, lineSpacing and a name line. height adds these up
 * and paint lays its rectangles out in the same order with the same fonts, so a grid that steps
 * its rows by height stays aligned with what paint draws. The outline itself is drawn through
 * GlyphPreview into previewRect and clipped to it.
 */
#include "Quillmark/editing/glyph_card.hpp"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include "Quillmark/editing/glyph_card_preview.hpp"
#include "Quillmark/ui/view_style.hpp"

namespace quillmark::editing {

QFont GlyphCard::characterFont(const QFont& base, double cardSize, bool hasCharacter) {
    // The title style is used only for cards larger than largeCharacterAbove: a size of 140 gives
    // body, and 150 gives title.
    QFont font = ui::style::font(
        cardSize > largeCharacterAbove ? ui::style::TextStyle::title : ui::style::TextStyle::body,
        base);
    font.setBold(hasCharacter);
    return font;
}

QFont GlyphCard::nameFont(const QFont& base) {
    return ui::style::font(ui::style::TextStyle::caption, base);
}

QString GlyphCard::characterText(const core::Glyph& glyph) {
    return glyph.unicode ? QString::fromStdString(*glyph.unicode) : QStringLiteral("\u2014");
}

qreal GlyphCard::height(const QFont& base, double cardSize) {
    // The character line is measured with the bold font whatever the glyph holds, so every card is
    // equally tall. With cardSize 120, the card is 130 points plus the two line heights.
    return cardSize + captionSpacing + QFontMetricsF(characterFont(base, cardSize, true)).height() +
           lineSpacing + QFontMetricsF(nameFont(base)).height();
}

QRectF GlyphCard::tileRect(QPointF topLeft, double cardSize) {
    return {topLeft, QSizeF(cardSize, cardSize)};
}

QRectF GlyphCard::previewRect(QPointF topLeft, double cardSize) {
    // The preview spans the tile's width less previewPadding on each side and is centred
    // vertically: for cardSize 120 it is 104 by 99.6, starting 8 in and 10.2 down.
    const qreal height = cardSize * previewHeightFactor;
    return {topLeft.x() + previewPadding, topLeft.y() + (cardSize - height) / 2,
            cardSize - 2 * previewPadding, height};
}

void GlyphCard::paint(QPainter& painter, QPointF topLeft, const core::Glyph& glyph, bool isSelected,
                      double cardSize, const QPalette& palette, const QFont& base) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);

    // The outline sits inside the tile, so the 2-point stroke straddles the tile's edge.
    const QRectF tile = tileRect(topLeft, cardSize);
    QPainterPath shape;
    shape.addRoundedRect(tile, cornerRadius, cornerRadius);
    painter.fillPath(shape, palette.base());
    if (isSelected) {
        painter.strokePath(shape, QPen(ui::style::accent(palette), selectionWidth));
    }

    const QRectF preview = previewRect(topLeft, cardSize);
    painter.save();
    painter.translate(preview.topLeft());
    // Translating and clipping let drawGlyph work from the preview's own origin and keep any
    // outline from spilling past it.
    painter.setClipRect(QRectF(QPointF(), preview.size()));
    GlyphPreview::drawGlyph(painter, glyph, preview.size(), palette.color(QPalette::Text));
    painter.restore();

    const bool hasCharacter = glyph.unicode.has_value();
    const QFont characterFont = GlyphCard::characterFont(base, cardSize, hasCharacter);
    // The line height comes from the bold font even for the plain dash, so it matches height().
    const qreal characterHeight =
        QFontMetricsF(GlyphCard::characterFont(base, cardSize, true)).height();
    QRectF line(topLeft.x(), tile.bottom() + captionSpacing, cardSize, characterHeight);
    painter.setFont(characterFont);
    painter.setPen(hasCharacter ? palette.color(QPalette::Text)
                                : ui::style::secondaryLabel(palette));
    painter.drawText(line, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine,
                     characterText(glyph));

    const QFont nameFont = GlyphCard::nameFont(base);
    const QFontMetricsF nameMetrics(nameFont);
    line = QRectF(topLeft.x(), line.bottom() + lineSpacing, cardSize, nameMetrics.height());
    painter.setFont(nameFont);
    painter.setPen(ui::style::secondaryLabel(palette));
    // Long names are cut to the card's width with a trailing ellipsis.
    painter.drawText(
        line, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine,
        nameMetrics.elidedText(QString::fromStdString(glyph.name), Qt::ElideRight, cardSize));
    painter.restore();
}

}  // namespace quillmark::editing
