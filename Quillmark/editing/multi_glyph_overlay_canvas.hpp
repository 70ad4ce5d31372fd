// The left pane of the multi-glyph editor: every selected outline drawn over the others, each
// in its own translucent colour, against the font's guide lines.
#pragma once

#include <QColor>
#include <QWidget>
#include <array>
#include <optional>
#include <vector>

#include "Quillmark/core/model/glyph.hpp"
#include "Quillmark/ui/view_style.hpp"

namespace quillmark::editing {

class MultiGlyphOverlayCanvas : public QWidget {
    Q_OBJECT

  public:
    // Glyph i takes colours[i mod 8]: blue, red, green, purple, orange, pink, cyan, yellow.
    static inline const std::array<QColor, 8>& colors = ui::style::overlayColors;
    static constexpr double glyphOpacity = 0.4;

    // Font units to view points (y down): the descender 50 points above the bottom edge, the
    // ascender 50 points below the top, the origin at 15 % of the width.
    struct Mapping {
        double scale;
        double originX;
        double bottom;
        double descender;
        QPointF map(core::Point p) const {
            return {originX + p.x * scale, bottom - (p.y - descender) * scale};
        }
    };
    // None when the scale is not a positive finite number (no room, or ascender = descender).
    static std::optional<Mapping> mapping(QSizeF size, double ascender, double descender);

    explicit MultiGlyphOverlayCanvas(QWidget* parent = nullptr);

    void setContent(std::vector<core::Glyph> glyphs, double ascender, double descender,
                    double xHeight, double capHeight);
    const std::vector<core::Glyph>& glyphs() const { return glyphs_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::vector<core::Glyph> glyphs_;
    double ascender_ = 800;
    double descender_ = -200;
    double xHeight_ = 500;
    double capHeight_ = 700;
};

}  // namespace quillmark::editing
