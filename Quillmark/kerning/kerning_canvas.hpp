// The drawing of a kerning pair: both outlines on one baseline, the right one moved by the
// pair's value, the left advance as a dashed line and the value as an arrow; a horizontal
// left-button drag changes the value (within ±200) and registers one undo step on release.
#pragma once

#include <QSizeF>
#include <QWidget>
#include <functional>
#include <optional>

#include "Quillmark/core/model/glyph.hpp"
#include "Quillmark/ui/binding.hpp"
#include "Quillmark/ui/mouse_tracking_view.hpp"

class QPainter;

namespace quillmark::kerning {

class KerningCanvas : public QWidget {
  public:
    static constexpr double margin = 40;
    static constexpr double emHeight = 1000;
    static constexpr double dragLimit = 200;

    struct Inputs {
        std::optional<core::Glyph> leftGlyph;
        std::optional<core::Glyph> rightGlyph;
        ui::Binding<double> kerningValue;
        // (old value, new value)
        std::function<void(double, double)> registerUndo;
    };

    explicit KerningCanvas(QWidget* parent = nullptr);

    // The pane hands in the current glyphs, value binding and undo callback at every update.
    void setInputs(Inputs inputs);
    const Inputs& inputs() const { return inputs_; }

    // Points per font unit: the em (1000 units) fits the height, or a width of `extent` font
    // units fits the width, whichever is smaller, leaving 40 points on each side.
    static double fitScale(QSizeF size, double extent);

    // Where the pair sits: points per font unit (0 when the canvas has no room to draw) and the
    // font-unit x that lies at the left margin.
    struct Fit {
        double scale;
        double left;
    };
    // Fits the pair's drawn extent, from the leftmost to the rightmost of both glyphs' origins
    // and advances, so the pair stays in view and the scale stays positive even when the
    // kerning pulls the right glyph back past the left one.
    static Fit fitPair(QSizeF size, double leftAdvance, double rightAdvance, double kerning);

    void handleMouseDown(QPointF location, ui::MouseButton button);
    void handleMouseDragged(QPointF location, QSizeF size);
    void handleMouseUp();

    // Draws the pair (not the background) into a canvas of this size.
    void drawPair(QPainter& painter, QSizeF size) const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    Inputs inputs_;
    bool isDragging_ = false;
    QPointF dragStartLocation_;
    double originalKerningValue_ = 0;
    // Drags act only after a left-button press.
    bool leftButtonDown_ = false;
};

}  // namespace quillmark::kerning
