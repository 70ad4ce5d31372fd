/*
 * Lays out sample text from the owner's glyph outlines and kerning pairs and draws it inside a
 * scroll area. In kerning or glyph mode it also lays a transparent overlay over the canvas, which
 * turns pointer movement and left clicks into hover highlights and callbacks. One layout is cached
 * per lists revision, text, size and metrics, and a glyph index is brought up to date with the
 * lists before each new layout. The canvas paints through the view and then posts its content size
 * back. setInputs and refreshContent only reset state or post rebuilds, so hit boxes are
 * recomputed after the current event, and a pending flag folds repeated rebuild requests into one.
 */
#include "Quillmark/preview/vector_preview_view.hpp"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <utility>

#include "Quillmark/platform/unicode.hpp"
#include "Quillmark/ui/view_style.hpp"

namespace quillmark::preview {

namespace {

// Widget pixels for a content size (never negative).
QSize pixelSize(QSizeF size) {
    // Example: a content size of 120.3 by 40.0 gives 121 by 40 pixels; a negative width is clamped
    // to 0 first, so setFixedSize never receives a negative size.
    return {static_cast<int>(std::ceil(std::max(0.0, size.width()))),
            static_cast<int>(std::ceil(std::max(0.0, size.height())))};
}

// Draws the text; each rendering then queues the record of the size it was drawn at.
class PreviewCanvas : public QWidget {
  public:
    // Holds a reference, so the view must outlive the canvas; setWidget in the view's constructor
    // gives the scroll area ownership of it.
    PreviewCanvas(VectorPreviewView& view, QWidget* parent) : QWidget(parent), view_(view) {
        setObjectName("previewCanvas");
        // The viewport fills the Base background, so the canvas paints only glyphs.
        setAutoFillBackground(false);
    }

  protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        // One layout serves the drawing and the size of this rendering.
        const std::shared_ptr<const PreviewLayout> layout = view_.layout();
        // Uses the overload that takes a layout, so the size posted below comes from the same
        // layout that was painted rather than from a second call to layout().
        view_.drawText(painter, *layout, QRectF(event->rect()));
        const QSizeF size(layout->contentWidth(), layout->contentHeight());
        // The size is sent through the queue so that updateCanvasSize, which may rebuild hit
        // boxes, runs after painting ends; only the copied size is captured.
        view_.post([view = &view_, size] { view->updateCanvasSize(size); });
    }

  private:
    VectorPreviewView& view_;
};

// Takes the pointer and clicks over the whole content and draws the hovered box.
class PreviewOverlay : public QWidget {
  public:
    PreviewOverlay(VectorPreviewView& view, VectorPreviewView::OverlayKind kind, QWidget* parent)
        : QWidget(parent), view_(view), kind_(kind) {
        setObjectName(kind == VectorPreviewView::OverlayKind::pair ? "pairOverlay"
                                                                   : "glyphOverlay");
        // Without mouse tracking, mouseMoveEvent would arrive only while a button is held, and the
        // hover would not follow the pointer.
        setMouseTracking(true);
        setAttribute(Qt::WA_Hover);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        if (pairMode()) {
            view_.drawPairHighlight(painter);
        } else {
            view_.drawGlyphHighlight(painter);
        }
    }

    void mouseMoveEvent(QMouseEvent* event) override {
        if (pairMode()) {
            view_.updateHoveredPair(event->position());
        } else {
            view_.updateHoveredGlyph(event->position());
        }
    }

    // Clears the active kind's hover so no highlight stays behind after the pointer leaves.
    void leaveEvent(QEvent*) override { view_.clearHover(); }

    void mousePressEvent(QMouseEvent* event) override {
        // A press of any other button clears the flag, so a left release counts only when the last
        // press was also left.
        pressed_ = event->button() == Qt::LeftButton;
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        // A release with no matching left press, such as one that began with another button, is
        // ignored.
        if (!pressed_ || event->button() != Qt::LeftButton) {
            return;
        }
        // Cleared before the handler runs, so one press yields at most one tap.
        pressed_ = false;
        if (pairMode()) {
            view_.handlePairTap();
        } else {
            view_.handleGlyphTap();
        }
    }

  private:
    bool pairMode() const { return kind_ == VectorPreviewView::OverlayKind::pair; }

    VectorPreviewView& view_;
    VectorPreviewView::OverlayKind kind_;
    bool pressed_ = false;
};

// The box of the outline's control points, which holds the whole outline; none without points.
std::optional<QRectF> controlBox(const std::vector<core::PathCommand>& path) {
    // Starts from infinities so that the first point sets all four edges; with no points they stay
    // crossed. Top holds the largest y, following the outline's upward y.
    double left = HUGE_VAL, right = -HUGE_VAL, bottom = HUGE_VAL, top = -HUGE_VAL;
    const auto add = [&](const core::Point& p) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        bottom = std::min(bottom, p.y);
        top = std::max(top, p.y);
    };
    for (const core::PathCommand& command : path) {
        switch (command.kind()) {
            case core::PathCommand::Kind::moveTo:
            case core::PathCommand::Kind::lineTo:
                add(command.point());
                break;
            case core::PathCommand::Kind::curveTo:
                add(command.control1());
                add(command.control2());
                add(command.end());
                break;
            case core::PathCommand::Kind::closePath:
                break;
        }
    }
    // Crossed bounds mean no point was added, for example a path of only closePath commands; a
    // single point still gives a box of zero size.
    if (!(left <= right && bottom <= top)) {
        return std::nullopt;
    }
    // Example: points (10, -5) and (60, 700) give x 10, y -5, width 50, height 705 in outline
    // units.
    return QRectF(left, bottom, right - left, top - bottom);
}

// Whether a control box under this transform reaches the exposed area (with a pixel to spare
// for the antialiased edge).
bool reachesExposed(const QTransform& transform, const QRectF& box, const QRectF& exposed) {
    // mapRect returns the axis-aligned rectangle around the transformed box, so the y flip still
    // yields a rectangle; growing it by one pixel on each side keeps glyphs whose antialiased edge
    // only touches the area.
    return transform.mapRect(box).adjusted(-1, -1, 1, 1).intersects(exposed);
}

// Fills the rounded box at 20% opacity and strokes its edge at 60% with a 2-pixel pen; the color
// is taken by value, so the alpha changes stay local.
void drawHighlight(QPainter& painter, const core::Rect& bounds, QColor color) {
    QPainterPath shape;
    shape.addRoundedRect(QRectF(bounds.x, bounds.y, bounds.width, bounds.height), 4, 4);
    painter.setRenderHint(QPainter::Antialiasing);
    color.setAlphaF(0.2f);
    painter.fillPath(shape, color);
    color.setAlphaF(0.6f);
    painter.strokePath(shape, QPen(color, 2));
}

}  // namespace

// inputs_ is declared before the counts, so glyphs() here already reads the moved-in lists; the
// counts seed the change checks in setInputs.
VectorPreviewView::VectorPreviewView(Inputs inputs, QWidget* parent)
    : QScrollArea(parent),
      inputs_(std::move(inputs)),
      glyphCount_(glyphs().size()),
      pairCount_(kerningPairs().size()) {
    setObjectName("vectorPreview");
    setFocusPolicy(Qt::NoFocus);  // a click leaves the focus where it was
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFrameShape(QFrame::NoFrame);
    // The scroll area never resizes the canvas; refreshContent fixes it to the content size, and
    // scroll bars appear when that exceeds the viewport.
    setWidgetResizable(false);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    // Created without a parent; setWidget reparents it into the viewport, and the scroll area
    // deletes it with itself.
    canvas_ = new PreviewCanvas(*this, nullptr);
    setWidget(canvas_);
    // Sizes the canvas and creates the overlay, if a mode is on, before the first paint.
    refreshContent();
}

const std::vector<core::Glyph>& VectorPreviewView::glyphs() const {
    // A function-local static lets callers hold a reference whether or not a list was given.
    static const std::vector<core::Glyph> none;
    return inputs_.glyphs ? *inputs_.glyphs : none;
}

const std::vector<core::KerningPair>& VectorPreviewView::kerningPairs() const {
    static const std::vector<core::KerningPair> none;
    return inputs_.kerningPairs ? *inputs_.kerningPairs : none;
}

std::shared_ptr<const PreviewLayout> VectorPreviewView::layout() const {
    LaidOut& last = laidOut_;
    // The cache is trusted only when the owner gives a revision counter: an equal revision plus
    // equal text, size and metrics returns the same shared layout, so painting and hit testing use
    // one object.
    if (last.layout && inputs_.listsRevision && last.listsRevision == *inputs_.listsRevision &&
        last.fontSize == inputs_.fontSize && last.metrics == inputs_.metrics &&
        last.text == inputs_.text) {
        return last.layout;
    }
    // The index is checked against the lists unless the owner's count promises they are the
    // ones it was last checked against.
    const IndexedLists lists{&glyphs(), &kerningPairs(), glyphs().size(), kerningPairs().size(),
                             inputs_.listsRevision ? *inputs_.listsRevision : 0};
    // Reindexes unless the lists are at the same addresses, with the same lengths and revision, as
    // when last indexed. Example: revision 7 both times, but a different vector, gives different
    // pointers and a reindex.
    if (!inputs_.listsRevision || !indexed_ || !(*indexed_ == lists)) {
        index_.update(glyphs(), kerningPairs());
        // Without a revision nothing is recorded, so the next call reindexes again.
        indexed_ = inputs_.listsRevision ? std::optional(lists) : std::nullopt;
    }
    auto layout = std::make_shared<const PreviewLayout>(inputs_.text, glyphs(), kerningPairs(),
                                                        index_, inputs_.metrics, inputs_.fontSize);
    if (!inputs_.listsRevision) {
        // Dropping the cached layout means a later call cannot match a stale entry.
        last = {};
        return layout;
    }
    last = {layout, *inputs_.listsRevision, inputs_.text, inputs_.fontSize, inputs_.metrics};
    return layout;
}

void VectorPreviewView::setInputs(Inputs inputs) {
    // std::exchange keeps the old inputs for comparison; their callbacks are destroyed when this
    // function returns.
    const Inputs previous = std::exchange(inputs_, std::move(inputs));
    if (previous.text != inputs_.text) {
        // New text moves every box, so the hovered entries are dropped at once instead of pointing
        // into the old text until the rebuild.
        hoveredPair_.reset();
        hoveredGlyph_.reset();
        requestRecalculation();
    }
    if (previous.fontSize != inputs_.fontSize) {
        requestRecalculation();
    }
    if (previous.interactiveKerningMode != inputs_.interactiveKerningMode) {
        if (inputs_.interactiveKerningMode) {
            requestRecalculation();
            // refreshContent below also posts a pair calculation when it creates the overlay; each
            // one recomputes from the current layout.
            post([this] { calculateCharacterPairs(); });
        } else {
            hoveredPair_.reset();
            // No rebuild is needed: with the mode off, calculateCharacterPairs would produce an
            // empty list anyway.
            characterPairs_.clear();
        }
    }
    if (previous.interactiveGlyphMode != inputs_.interactiveGlyphMode) {
        if (inputs_.interactiveGlyphMode) {
            requestRecalculation();
            post([this] { calculateCharacters(); });
        } else {
            hoveredGlyph_.reset();
            characters_.clear();
        }
    }
    // The counts are refreshed every call, so the next setInputs compares against these. Example:
    // 40 glyphs before and 41 now, in glyph mode, requests a rebuild.
    const std::size_t glyphCount = std::exchange(glyphCount_, glyphs().size());
    const std::size_t pairCount = std::exchange(pairCount_, kerningPairs().size());
    if (pairCount != pairCount_ && inputs_.interactiveKerningMode) {
        requestRecalculation();
    }
    if (glyphCount != glyphCount_ &&
        (inputs_.interactiveKerningMode || inputs_.interactiveGlyphMode)) {
        requestRecalculation();
    }
    // The owner's lists may have changed in place: a new advance width, character, name, pair
    // value or font metric moves the boxes even when the content keeps its size, and stale boxes
    // would report the wrong glyph or pair. One rebuild on the main queue covers them all.
    if (inputs_.interactiveKerningMode || inputs_.interactiveGlyphMode) {
        // requestRecalculation ignores requests while one is pending, so the several calls above
        // still post at most one rebuild.
        requestRecalculation();
    }
    refreshContent();
}

void VectorPreviewView::requestRecalculation() {
    // The flag stays set from the first request until recalculateHitAreas runs, so requests made
    // in between post nothing more.
    if (needsRecalculation_) {
        return;
    }
    needsRecalculation_ = true;
    // Runs after the current event, so several changes within one event lead to one rebuild from
    // the final inputs.
    post([this] { recalculateHitAreas(); });
}

void VectorPreviewView::refreshContent() {
    const std::shared_ptr<const PreviewLayout> layout = this->layout();
    const QSize size = pixelSize({layout->contentWidth(), layout->contentHeight()});
    canvas_->setFixedSize(size);

    // Kerning mode wins when both flags are set; only one overlay exists at a time.
    const OverlayKind kind = inputs_.interactiveKerningMode ? OverlayKind::pair
                             : inputs_.interactiveGlyphMode ? OverlayKind::glyph
                                                            : OverlayKind::none;
    if (kind != overlayKind_) {
        if (overlay_) {
            // The overlay may be delivering the event that led here.
            overlay_->hide();
            overlay_->deleteLater();
            // Cleared at once so that hover updates and the code below treat the overlay as gone,
            // while the object lives on until the event loop deletes it.
            overlay_ = nullptr;
        }
        overlayKind_ = kind;
        if (kind != OverlayKind::none) {
            // Parented to the canvas, so it scrolls with the content, is deleted with it and lies
            // above the canvas's own painting.
            overlay_ = new PreviewOverlay(*this, kind, canvas_);
            overlay_->show();
            // The new overlay starts without boxes; the posted calculation fills them after the
            // current event.
            if (kind == OverlayKind::pair) {
                post([this] { calculateCharacterPairs(); });
            } else {
                post([this] { calculateCharacters(); });
            }
        }
    }
    if (overlay_) {
        // Covers the whole content, so its coordinates match the canvas's and every part of the
        // text can be hovered.
        overlay_->setGeometry(0, 0, size.width(), size.height());
        overlay_->update();
    }
    canvas_->update();
}

void VectorPreviewView::post(std::function<void()> task) {
    // With this view as context, the functor runs on the view's thread in a later pass of the
    // event loop and is dropped if the view is destroyed first.
    QMetaObject::invokeMethod(this, std::move(task), Qt::QueuedConnection);
}

void VectorPreviewView::drawText(QPainter& painter, const QRectF& exposed) const {
    // Builds or reuses the current layout; the canvas calls the other overload so that it shares
    // one layout with the size it reports.
    drawText(painter, *layout(), exposed);
}

void VectorPreviewView::drawText(QPainter& painter, const PreviewLayout& layout,
                                 const QRectF& exposed) const {
    // Glyphs are filled in the palette's Text color.
    const QColor color = palette().color(QPalette::Text);
    // Each glyph's box is found once per drawing; glyphs outside the exposed area cost no
    // painter state.
    std::unordered_map<const core::Glyph*, std::optional<QRectF>> boxes;
    const QTransform base = painter.transform();
    double baseline = layout.firstBaseline();
    for (std::size_t line = 0; line < layout.lines().size(); ++line) {
        for (const PreviewLayout::PlacedGlyph& placed :
             layout.walkLine(line, PreviewLayout::margin).glyphs) {
            // A null exposed rectangle, the default, draws every glyph without computing boxes.
            if (!exposed.isNull()) {
                // try_emplace computes each distinct glyph's box once; a glyph used ten times in
                // the text costs one controlBox call.
                auto [found, added] = boxes.try_emplace(placed.glyph);
                if (added) {
                    found->second = controlBox(placed.glyph->fontPath);
                }
                QTransform transform = base;
                transform.translate(placed.x, baseline);
                // The negative y scale turns outline y, which grows upward, into widget y, which
                // grows downward; it matches drawGlyph's own translate and scale, so the test and
                // the fill agree.
                transform.scale(layout.scale(), -layout.scale());
                // Glyphs with no outline points are skipped here too.
                if (!found->second || !reachesExposed(transform, *found->second, exposed)) {
                    continue;
                }
            }
            // drawGlyph changes the painter's transform and render hints; save and restore start
            // each glyph from the base transform.
            painter.save();
            // No exposed rectangle is passed, because the test above has already run with the
            // cached box.
            drawGlyph(painter, placed.x, baseline, *placed.glyph, layout.scale(), color);
            painter.restore();
        }
        baseline += layout.lineHeight();
    }
}

void VectorPreviewView::drawGlyph(QPainter& painter, double x, double baseline,
                                  const core::Glyph& glyph, double scale, const QColor& color,
                                  const QRectF& exposed) {
    // Returns before touching the painter, so an empty outline leaves the painter's state
    // unchanged.
    if (glyph.fontPath.empty()) {
        return;
    }
    // The translate and scale stay on the caller's painter after return; callers that need their
    // state back save and restore around the call, as drawText does.
    painter.translate(x, baseline);
    painter.scale(scale, -scale);
    // Unlike drawText, this path computes the box on every call, with no cache.
    if (!exposed.isNull()) {
        const std::optional<QRectF> box = controlBox(glyph.fontPath);
        if (!box || !reachesExposed(painter.transform(), *box, exposed)) {
            return;
        }
    }
    QPainterPath path;
    // Winding fill follows contour direction: overlapping contours of one direction fill solid,
    // and opposite ones cut holes.
    path.setFillRule(Qt::WindingFill);
    for (const core::PathCommand& command : glyph.fontPath) {
        switch (command.kind()) {
            case core::PathCommand::Kind::moveTo:
                path.moveTo(command.point().x, command.point().y);
                break;
            case core::PathCommand::Kind::lineTo:
                path.lineTo(command.point().x, command.point().y);
                break;
            case core::PathCommand::Kind::curveTo:
                path.cubicTo(command.control1().x, command.control1().y, command.control2().x,
                             command.control2().y, command.end().x, command.end().y);
                break;
            case core::PathCommand::Kind::closePath:
                path.closeSubpath();
                break;
        }
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path, color);
}

void VectorPreviewView::drawPairHighlight(QPainter& painter) const {
    if (!hoveredPair_) {
        return;
    }
    // Scans the whole pair list on every repaint, matching both names through canonicallyEqual; a
    // match selects the kerned highlight color.
    const bool exists = std::any_of(
        kerningPairs().begin(), kerningPairs().end(), [this](const core::KerningPair& pair) {
            return platform::unicode::canonicallyEqual(pair.leftGlyph, hoveredPair_->leftGlyph) &&
                   platform::unicode::canonicallyEqual(pair.rightGlyph, hoveredPair_->rightGlyph);
        });
    drawHighlight(painter, hoveredPair_->bounds,
                  exists ? ui::style::kernedPairHighlight : ui::style::pairHighlight);
}

void VectorPreviewView::drawGlyphHighlight(QPainter& painter) const {
    if (hoveredGlyph_) {
        drawHighlight(painter, hoveredGlyph_->bounds, ui::style::glyphHighlight);
    }
}

void VectorPreviewView::updateCanvasSize(QSizeF size) {
    // Every paint posts a size, so equal sizes return at once and do no box work.
    if (size == canvasSize_) {
        return;
    }
    canvasSize_ = size;
    // Kerning mode takes precedence, as in refreshContent's choice of overlay.
    if (inputs_.interactiveKerningMode) {
        calculateCharacterPairs();
    } else if (inputs_.interactiveGlyphMode) {
        calculateCharacters();
    }
}

void VectorPreviewView::calculateCharacters() {
    // Uses the cached layout when it is still current; outside glyph mode the list is emptied.
    characters_ =
        inputs_.interactiveGlyphMode ? layout()->characterBoxes() : std::vector<CharacterInfo>{};
}

void VectorPreviewView::calculateCharacterPairs() {
    characterPairs_ = inputs_.interactiveKerningMode ? layout()->characterPairBoxes()
                                                     : std::vector<CharacterPairInfo>{};
}

void VectorPreviewView::recalculateHitAreas() {
    if (inputs_.interactiveKerningMode) {
        calculateCharacterPairs();
    } else if (inputs_.interactiveGlyphMode) {
        calculateCharacters();
    }
    // Clearing the flag lets the next requestRecalculation post again.
    needsRecalculation_ = false;
}

namespace {

// Returns a copy of the first box whose bounds hold the point; where boxes overlap, the earlier
// one in the list wins, and none is returned when no box holds the point.
template <typename Box>
std::optional<Box> firstBoxAt(const std::vector<Box>& boxes, QPointF point) {
    const auto found = std::find_if(boxes.begin(), boxes.end(), [point](const Box& box) {
        return boxContains(box.bounds, point.x(), point.y());
    });
    return found == boxes.end() ? std::nullopt : std::optional<Box>(*found);
}

}  // namespace

void VectorPreviewView::updateHoveredPair(QPointF point) {
    // The hovered value is a copy, so it keeps its bounds and names when the box list is rebuilt.
    hoveredPair_ =
        inputs_.interactiveKerningMode ? firstBoxAt(characterPairs_, point) : std::nullopt;
    if (overlay_) {
        overlay_->update();
    }
}

void VectorPreviewView::updateHoveredGlyph(QPointF point) {
    hoveredGlyph_ = inputs_.interactiveGlyphMode ? firstBoxAt(characters_, point) : std::nullopt;
    if (overlay_) {
        overlay_->update();
    }
}

void VectorPreviewView::clearHover() {
    // Clears only the active kind's hover; with no overlay, the glyph hover is cleared.
    if (overlayKind_ == OverlayKind::pair) {
        hoveredPair_.reset();
    } else {
        hoveredGlyph_.reset();
    }
    if (overlay_) {
        overlay_->update();
    }
}

void VectorPreviewView::handlePairTap() {
    if (inputs_.interactiveKerningMode && hoveredPair_ && inputs_.onPairClicked) {
        // Copies: the callback may hand this view new inputs.
        const PairCallback callback = inputs_.onPairClicked;
        const CharacterPairInfo pair = *hoveredPair_;
        callback(pair.leftGlyph, pair.rightGlyph);
    }
}

void VectorPreviewView::handleGlyphTap() {
    if (inputs_.interactiveGlyphMode && hoveredGlyph_ && inputs_.onGlyphClicked) {
        // Copied for the same reason as in handlePairTap: the callback may run setInputs, which
        // replaces onGlyphClicked and may reset hoveredGlyph_.
        const GlyphCallback callback = inputs_.onGlyphClicked;
        const std::string glyphName = hoveredGlyph_->glyphName;
        callback(glyphName);
    }
}

}  // namespace quillmark::preview
