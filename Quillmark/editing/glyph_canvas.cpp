/*
 * Draws one glyph on its font's guide lines and turns mouse drags into edits of the glyph's
 * metrics. A CanvasMapping, rebuilt from the size and CanvasMetrics at every paint and drag,
 * converts font units to points. A press snapshots the glyph's metrics, each move edits the glyph
 * relative to that snapshot, and the release registers one undo step from the snapshot to the
 * final values. The glyph is looked up by id each time, so a deleted glyph is simply neither drawn
 * nor edited.
 */
#include "Quillmark/editing/glyph_canvas.hpp"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "Quillmark/core/document/project_manager.hpp"
#include "Quillmark/core/model/font_project.hpp"
#include "Quillmark/core/model/glyph.hpp"
#include "Quillmark/editing/glyph_binding.hpp"
#include "Quillmark/ui/outline_path.hpp"
#include "Quillmark/ui/project_manager_bridge.hpp"
#include "Quillmark/ui/view_style.hpp"

namespace quillmark::editing {

namespace {

using core::Glyph;

// Guide lines run this far beyond the em on either side, in font units.
constexpr double guideOverhang = 500;

QPen solidPen(const QColor& colour, double width) {
    QPen pen(colour, width);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

QPen dashedPen(const QColor& colour) {
    QPen pen(colour, 1.0, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    pen.setDashPattern({5, 5});
    pen.setDashOffset(0);
    return pen;
}

QFont guideLabelFont() {
    return ui::style::font(ui::style::TextStyle::subheadline);
}

// Limits a value: the upper bound first, then the lower one.
double limited(double value, double lower, double upper) {
    return std::max(std::min(value, upper), lower);
}

// The drawing the tracking host shows: the text background, then the canvas.
class CanvasDrawing : public QWidget {
  public:
    // Background filling is off because paintEvent fills with the Base colour itself before
    // calling drawCanvas.
    explicit CanvasDrawing(const GlyphCanvas& canvas) : canvas_(canvas) {
        setAutoFillBackground(false);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Base));
        canvas_.drawCanvas(painter, size());
    }

  private:
    const GlyphCanvas& canvas_;
};

}  // namespace

CanvasMetrics CanvasMetrics::of(const core::FontProject& project) {
    return {static_cast<double>(project.unitsPerEm), project.ascender, project.descender,
            project.capHeight, project.xHeight};
}

// Keeps a 40-point margin on each side and takes the smaller of the two scales, so both the em's
// width and the ascender-to-descender height fit; the em is centred horizontally. For a 580 by 480
// view with 1000 units, ascender 800 and descender -200, the scales are 0.5 and 0.4, so s = 0.4,
// offX = (580 - 400) / 2 = 90 and midY = 300.
CanvasMapping CanvasMapping::of(QSizeF size, const CanvasMetrics& metrics) {
    const double w = size.width();
    const double h = size.height();
    const double u = metrics.unitsPerEm;
    const double horizontal = (w - 80) / u;
    const double vertical = (h - 80) / (metrics.ascender - metrics.descender);
    CanvasMapping mapping;
    mapping.s = vertical < horizontal ? vertical : horizontal;
    mapping.offX = (w - u * mapping.s) / 2;
    mapping.midY = (metrics.ascender + metrics.descender) / 2;
    mapping.height = h;
    return mapping;
}

// With the ascender above the descender, a view no more than 80 points wide or high makes the
// scale zero or negative. Drawing, labels and drags then do nothing.
bool CanvasMapping::isUsable() const {
    return std::isfinite(s) && s > 0 && std::isfinite(offX) && std::isfinite(midY);
}

GlyphCanvas::GlyphCanvas(ui::ProjectManagerBridge& projectManager, core::Uuid glyphId,
                         CanvasMetrics metrics, QWidget* parent)
    : QWidget(parent), projectManager_(projectManager), glyphId_(glyphId), metrics_(metrics) {
    setObjectName("glyphCanvas");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The drawing refers back to this canvas, so every paint goes through drawCanvas with the
    // drawing's current size.
    host_ = new ui::MouseTrackingView(callbacks(), new CanvasDrawing(*this), this);
    layout->addWidget(host_);
}

ui::MouseTrackingView::Callbacks GlyphCanvas::callbacks() {
    return {[this](QPointF location, ui::MouseButton button) { handleMouseDown(location, button); },
            [this](QPointF location) { handleDrag(location, size()); },
            [this] { handleMouseUp(); }};
}

void GlyphCanvas::setMetrics(const CanvasMetrics& metrics) {
    metrics_ = metrics;
    host_->setCallbacks(callbacks());
    host_->content()->update();
}

// The painting order decides what lies on top: the font-wide guides first, then the glyph's edge
// and advance lines, then the filled outline, and the labels last. save and restore keep the
// antialiasing, pen and font from reaching later painting.
void GlyphCanvas::drawCanvas(QPainter& painter, QSizeF size) const {
    const CanvasMapping m = CanvasMapping::of(size, metrics_);
    if (!m.isUsable()) {
        return;
    }
    const double u = metrics_.unitsPerEm;
    const double a = metrics_.ascender;
    const double d = metrics_.descender;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // guide draws a horizontal line across the em plus guideOverhang units on each side at a font
    // height. upright draws a vertical line from descender to ascender at a font x.
    auto guide = [&](double fontY, const QPen& pen) {
        painter.setPen(pen);
        painter.drawLine(m.map(-guideOverhang, fontY), m.map(u + guideOverhang, fontY));
    };
    auto upright = [&](double fontX, const QPen& pen) {
        painter.setPen(pen);
        painter.drawLine(m.map(fontX, d), m.map(fontX, a));
    };
    guide(0, solidPen(ui::style::baselineGuide, 1.5));
    guide(metrics_.xHeight, solidPen(ui::style::withOpacity(ui::style::xHeightGuide, 0.5), 1));
    guide(metrics_.capHeight, solidPen(ui::style::withOpacity(ui::style::capHeightGuide, 0.5), 1));
    guide(d, dashedPen(ui::style::withOpacity(ui::style::descenderGuide, 0.3)));
    guide(a, dashedPen(ui::style::withOpacity(ui::style::ascenderGuide, 0.3)));
    upright(0, solidPen(ui::style::baselineGuide, 2));

    if (const Glyph* glyph = projectManager_.manager().findGlyph(glyphId_)) {
        const QPen edge = dashedPen(ui::style::withOpacity(ui::style::edgeGuide, 0.5));
        upright(glyph->boundingBox.left(), edge);
        upright(glyph->boundingBox.right(), edge);
        upright(glyph->advanceWidth(),
                solidPen(ui::style::withOpacity(ui::style::advanceGuide, 0.5), 1.5));
        drawGlyph(painter, *glyph, m);
    }

    painter.setFont(guideLabelFont());
    for (const GuideLabel& label : guideLabels(size)) {
        painter.setPen(label.colour);
        painter.drawText(label.rect, Qt::AlignCenter, label.text);
    }
    painter.restore();
}

std::vector<GuideLabel> GlyphCanvas::guideLabels(QSizeF size) const {
    const CanvasMapping m = CanvasMapping::of(size, metrics_);
    if (!m.isUsable()) {
        return {};
    }
    // Above its line, 40 points from the right edge; the descender's below its line.
    const double x = size.width() - 40;
    // Anchors are in widget points with y growing downward, which is why minus 10 puts a label
    // above its line. placeGuideLabels also gets the font and size and returns the labels whose
    // rectangles drawCanvas draws into.
    return placeGuideLabels(
        {
            {QObject::tr("Baseline"), ui::style::baselineGuide, {x, m.y(0) - 10}},
            {QObject::tr("x-height"), ui::style::xHeightGuide, {x, m.y(metrics_.xHeight) - 10}},
            {QObject::tr("Cap"), ui::style::capHeightGuide, {x, m.y(metrics_.capHeight) - 10}},
            {QObject::tr("Ascender"), ui::style::ascenderGuide, {x, m.y(metrics_.ascender) - 10}},
            {QObject::tr("Descender"),
             ui::style::descenderGuide,
             {x, m.y(metrics_.descender) + 10}},
        },
        guideLabelFont(), size);
}

// Nothing is drawn for an empty outline. Otherwise each point is mapped from font units and the
// path is filled in the palette's text colour.
void GlyphCanvas::drawGlyph(QPainter& painter, const Glyph& glyph,
                            const CanvasMapping& mapping) const {
    if (glyph.fontPath.empty()) {
        return;
    }
    const QPainterPath path =
        ui::outlinePath(glyph.fontPath, [&](core::Point p) { return mapping.map(p.x, p.y); });
    painter.fillPath(path, palette().color(QPalette::Text));
}

// Snapshots the metrics at the press so that every move sets absolute values from them rather than
// adding up small steps. If the glyph is gone, the previous snapshot stays.
void GlyphCanvas::handleMouseDown(QPointF location, ui::MouseButton button) {
    mouseButtonPressed_ = button;
    dragStartLocation_ = location;
    isDragging_ = false;
    if (const Glyph* glyph = projectManager_.manager().findGlyph(glyphId_)) {
        originalLeftSideBearing_ = glyph->leftSideBearing();
        originalVerticalOffset_ = glyph->verticalOffset();
        originalRightSideBearing_ = glyph->rightSideBearing();
        originalScale_ = glyph->scale();
    }
}

void GlyphCanvas::handleDrag(QPointF location, QSizeF size) {
    const CanvasMapping mapping = CanvasMapping::of(size, metrics_);
    if (!mapping.isUsable()) {
        return;
    }
    isDragging_ = true;
    const double s = mapping.s;
    // Dividing by the scale turns screen moves into font units. y is negated because screen y
    // grows downward while font y grows upward: with s = 0.4, moving 20 points right and 10 up
    // gives dx = 50 and dy = 25.
    const double dx = (location.x() - dragStartLocation_.x()) / s;
    const double dy = -(location.y() - dragStartLocation_.y()) / s;
    core::ProjectManager& manager = projectManager_.manager();
    // Right drags the right sidebearing, middle the scale at scalePerUnit per unit of dy, and left
    // both the left sidebearing and the vertical offset. Each value is limited to its range and
    // written straight to the glyph, with undo left to the release.
    switch (mouseButtonPressed_) {
        case ui::MouseButton::right: {
            const double value =
                limited(originalRightSideBearing_ + dx, minSideBearing, maxSideBearing);
            manager.editGlyph(glyphId_, [&](Glyph& glyph) { glyph.setRightSideBearing(value); });
            break;
        }
        case ui::MouseButton::middle: {
            const double value = limited(originalScale_ + dy * scalePerUnit, minScale, maxScale);
            manager.editGlyph(glyphId_, [&](Glyph& glyph) { glyph.setScale(value); });
            break;
        }
        case ui::MouseButton::left: {
            const double left =
                limited(originalLeftSideBearing_ + dx, minSideBearing, maxSideBearing);
            manager.editGlyph(glyphId_, [&](Glyph& glyph) { glyph.setLeftSideBearing(left); });
            const double vertical =
                limited(originalVerticalOffset_ + dy, minVerticalOffset, maxVerticalOffset);
            manager.editGlyph(glyphId_, [&](Glyph& glyph) { glyph.setVerticalOffset(vertical); });
            break;
        }
    }
    host_->content()->update();
}

// Registers the drag's undo before clearing isDragging_, which registerDragUndo reads, so a click
// without movement registers nothing.
void GlyphCanvas::handleMouseUp() {
    registerDragUndo();
    isDragging_ = false;
}

void GlyphCanvas::registerDragUndo() {
    if (!isDragging_) {
        return;
    }
    core::ProjectManager& manager = projectManager_.manager();
    const Glyph* glyph = manager.findGlyph(glyphId_);
    if (!glyph) {
        return;
    }
    // Each step's setter finds this glyph by id when it runs.
    auto setter = [&](GlyphMetricAssign assign) {
        return glyphMetricSetter(manager, glyphId_, assign);
    };
    // Both left-button values are read before the switch. Comparing them with the snapshot lets
    // the left case register only what changed.
    const double leftSideBearing = glyph->leftSideBearing();
    const double verticalOffset = glyph->verticalOffset();
    // One undo step spans the whole drag, from the snapshot to the final value. Right and middle
    // drags register even when the value ends where it started.
    switch (mouseButtonPressed_) {
        case ui::MouseButton::right:
            manager.registerUndoableChange("Drag Right Sidebearing", originalRightSideBearing_,
                                           glyph->rightSideBearing(),
                                           setter(&Glyph::setRightSideBearing));
            break;
        case ui::MouseButton::middle:
            manager.registerUndoableChange("Drag Scale", originalScale_, glyph->scale(),
                                           setter(&Glyph::setScale));
            break;
        case ui::MouseButton::left: {
            const bool leftChanged = leftSideBearing != originalLeftSideBearing_;
            const bool verticalChanged = verticalOffset != originalVerticalOffset_;
            // When both values changed, grouping lets one undo revert the position in both axes.
            if (leftChanged && verticalChanged) {
                platform::UndoManager& undo = manager.undoManager();
                undo.beginUndoGrouping();
                manager.registerUndoableChange("Drag Glyph Position", originalLeftSideBearing_,
                                               leftSideBearing, setter(&Glyph::setLeftSideBearing));
                manager.registerUndoableChange("Drag Glyph Position", originalVerticalOffset_,
                                               verticalOffset, setter(&Glyph::setVerticalOffset));
                undo.endUndoGrouping();
            } else if (leftChanged) {
                manager.registerUndoableChange("Drag Left Sidebearing", originalLeftSideBearing_,
                                               leftSideBearing, setter(&Glyph::setLeftSideBearing));
            } else if (verticalChanged) {
                manager.registerUndoableChange("Drag Vertical Offset", originalVerticalOffset_,
                                               verticalOffset, setter(&Glyph::setVerticalOffset));
            }
            break;
        }
    }
}

}  // namespace quillmark::editing
