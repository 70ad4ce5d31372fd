// One card of the glyph grid: a rounded tile with the glyph's outline fitted into it (outlined
// in the accent colour while selected), and under it the glyph's character and name.
#pragma once

#include <QFont>
#include <QPalette>
#include <QRectF>

#include "Quillmark/core/model/glyph.hpp"

class QPainter;

namespace quillmark::editing {

class GlyphCard {
  public:
    static constexpr qreal cornerRadius = 8;
    static constexpr qreal selectionWidth = 2;
    static constexpr qreal captionSpacing = 8;  // between the tile and the caption
    static constexpr qreal lineSpacing = 2;     // between the character and the name
    static constexpr qreal previewPadding = 8;
    static constexpr qreal previewHeightFactor = 0.83;
    // Above this card size the character line uses the larger title font.
    static constexpr double largeCharacterAbove = 140;

    // Bold for a character, plain for the dash shown without one; title 2 on large cards,
    // body otherwise.
    static QFont characterFont(const QFont& base, double cardSize, bool hasCharacter);
    static QFont nameFont(const QFont& base);
    // "—" when the glyph has no character.
    static QString characterText(const core::Glyph& glyph);

    // The whole card, cardSize wide.
    static qreal height(const QFont& base, double cardSize);
    static QRectF tileRect(QPointF topLeft, double cardSize);
    // Where the outline canvas sits on the tile.
    static QRectF previewRect(QPointF topLeft, double cardSize);

    static void paint(QPainter& painter, QPointF topLeft, const core::Glyph& glyph, bool isSelected,
                      double cardSize, const QPalette& palette, const QFont& base);
};

}  // namespace quillmark::editing
