// The single-glyph editor's drawing pane: one glyph at the largest size at which the em fits,
// with the font's guide lines and the glyph's metric lines. Dragging edits the glyph: the left
// button moves the outline, the right one sets the right side bearing, the middle one the scale;
// each drag is one named undo step (or one group of two) registered on release.
#pragma once

#include <QPointF>
#include <QSizeF>
#include <QWidget>
#include <vector>

#include "Quillmark/core/model/uuid.hpp"
#include "Quillmark/editing/guide_labels.hpp"
#include "Quillmark/ui/mouse_tracking_view.hpp"

class QPainter;

namespace quillmark::core {
struct FontProject;
class Glyph;
}  // namespace quillmark::core

namespace quillmark::ui {
class ProjectManagerBridge;
}  // namespace quillmark::ui

namespace quillmark::editing {

// The font-wide values the canvas maps and draws with, copied from the project.
struct CanvasMetrics {
    double unitsPerEm = 1000;
    double ascender = 800;
    double descender = -200;
    double capHeight = 700;
    double xHeight = 500;

    static CanvasMetrics of(const core::FontProject& project);
};

// From font units (y up, origin on the baseline) to view points (y down): the em's width is
// centred horizontally, the band from descender to ascender vertically, with 40 points free at
// each end of the limiting dimension.
struct CanvasMapping {
    double s = 0;
    double offX = 0;
    double midY = 0;
    double height = 0;

    static CanvasMapping of(QSizeF size, const CanvasMetrics& metrics);
    // A scale that is zero, negative or not finite (a pane under 80 points, a broken font-wide
    // value) maps nothing: the canvas then draws its background only and drags change nothing.
    bool isUsable() const;
    double x(double fontX) const { return offX + fontX * s; }
    double y(double fontY) const { return height / 2 - (fontY - midY) * s; }
    QPointF map(double fontX, double fontY) const { return {x(fontX), y(fontY)}; }
};

class GlyphCanvas : public QWidget {
    Q_OBJECT

  public:
    // Limits of the drags, in font units (scale: a factor).
    static constexpr double minSideBearing = -100;
    static constexpr double maxSideBearing = 300;
    static constexpr double minVerticalOffset = -500;
    static constexpr double maxVerticalOffset = 500;
    static constexpr double minScale = 0.25;
    static constexpr double maxScale = 2.0;
    // Scale added by one font unit of upward movement of a middle drag.
    static constexpr double scalePerUnit = 0.001;

    // Edits the first glyph of the document with glyphId; its undo steps find that glyph by id
    // when they run and do nothing once it is gone.
    GlyphCanvas(ui::ProjectManagerBridge& projectManager, core::Uuid glyphId, CanvasMetrics metrics,
                QWidget* parent = nullptr);

    // The editor was re-evaluated: a fresh copy of the font's values; redraws.
    void setMetrics(const CanvasMetrics& metrics);
    const CanvasMetrics& metrics() const { return metrics_; }
    ui::MouseTrackingView* trackingView() const { return host_; }
    bool isDragging() const { return isDragging_; }

    void drawCanvas(QPainter& painter, QSizeF size) const;
    // The guide lines' names as drawCanvas draws them at this size; none where it maps nothing.
    std::vector<GuideLabel> guideLabels(QSizeF size) const;

    void handleMouseDown(QPointF location, ui::MouseButton button);
    void handleDrag(QPointF location, QSizeF size);
    void handleMouseUp();

  private:
    ui::MouseTrackingView::Callbacks callbacks();
    void registerDragUndo();
    void drawGlyph(QPainter& painter, const core::Glyph& glyph, const CanvasMapping& mapping) const;

    ui::ProjectManagerBridge& projectManager_;
    core::Uuid glyphId_;
    CanvasMetrics metrics_;
    ui::MouseTrackingView* host_;

    bool isDragging_ = false;
    QPointF dragStartLocation_;
    double originalLeftSideBearing_ = 0;
    double originalVerticalOffset_ = 0;
    double originalRightSideBearing_ = 0;
    double originalScale_ = 1.0;
    ui::MouseButton mouseButtonPressed_ = ui::MouseButton::left;
};

}  // namespace quillmark::editing
