/*
 * Keeps a glyph's metrics and outline in step while refusing edits that leave non-finite numbers.
 * Each public setter drops a non-finite argument and runs its change through applyChecked, which
 * restores the saved metrics, box and path when a finite glyph came out non-finite. The changes
 * are built from three unchecked helpers: translating, rescaling about the box's left edge and y =
 * 0, and syncing advanceWidth to the box's right edge plus rightSideBearing.
 */
#include "Quillmark/core/model/glyph.hpp"

#include <cmath>
#include <utility>

namespace quillmark::core {
namespace {

bool finite(Point p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

bool finite(const Rect& r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) &&
           std::isfinite(r.height);
}

}  // namespace

// Only what the metric rules and outline operations write is checked; the viewBox and the text
// fields are not.
bool Glyph::isFinite() const {
    const auto& m = metrics_;
    if (!std::isfinite(m.advanceWidth) || !std::isfinite(m.leftSideBearing) ||
        !std::isfinite(m.rightSideBearing) || !std::isfinite(m.verticalOffset) ||
        !std::isfinite(m.scale) || !finite(boundingBox)) {
        return false;
    }
    for (const auto& command : fontPath) {
        for (const auto& p : command.points()) {
            if (!finite(p)) return false;
        }
    }
    return true;
}

// Runs a change and undoes it when it made a finite glyph non-finite, so that no overflow or
// non-finite argument ever reaches the document.
template <typename Change>
void Glyph::applyChecked(Change change) {
    // The whole path is copied before every change, so each checked edit costs time and memory in
    // proportion to the outline. A glyph that was already non-finite keeps whatever the change
    // made.
    const bool wasFinite = isFinite();
    const GlyphMetrics metrics = metrics_;
    const Rect box = boundingBox;
    std::vector<PathCommand> path = fontPath;
    change(*this);
    if (wasFinite && !isFinite()) {
        metrics_ = metrics;
        boundingBox = box;
        fontPath = std::move(path);
    }
}

void Glyph::setLeftSideBearing(double value) {
    if (!std::isfinite(value)) return;
    applyChecked([value](Glyph& g) {
        // Example: bearing 50 set to 80 moves the outline 30 right; with advance 600 and box right
        // 500 becoming 530, rightSideBearing drops from 100 to 70 and the advance stays 600.
        double delta = value - g.metrics_.leftSideBearing;
        g.metrics_.leftSideBearing = value;
        if (delta != 0) g.translateUnchecked(delta, 0);
    });
}

void Glyph::setVerticalOffset(double value) {
    if (!std::isfinite(value)) return;
    applyChecked([value](Glyph& g) {
        double delta = value - g.metrics_.verticalOffset;
        g.metrics_.verticalOffset = value;
        if (delta != 0) g.translateUnchecked(0, delta);
    });
}

void Glyph::setAdvanceWidth(double value) {
    if (!std::isfinite(value)) return;
    applyChecked([value](Glyph& g) {
        g.metrics_.advanceWidth = value;
        // The new right bearing is computed from the unmoved box, so the following sync finds the
        // relation already holding.
        g.metrics_.rightSideBearing = value - g.boundingBox.right();
        g.syncUnchecked();
    });
}

void Glyph::setRightSideBearing(double value) {
    if (!std::isfinite(value)) return;
    applyChecked([value](Glyph& g) {
        // Example: box right 530 and bearing set to 40: the sync makes the advance 570.
        g.metrics_.rightSideBearing = value;
        g.syncUnchecked();
    });
}

void Glyph::setScale(double value) {
    if (!std::isfinite(value)) return;
    applyChecked([value](Glyph& g) {
        double previous = g.metrics_.scale;
        g.metrics_.scale = value;
        if (previous == 0) return;  // nothing to rescale from: the value is replaced
        double ratio = value / previous;
        if (!std::isfinite(ratio)) return;
        if (std::abs(ratio - 1) > tolerance) g.scaleUnchecked(ratio);
    });
}

void Glyph::translatePath(double dx, double dy) {
    if (!std::isfinite(dx) || !std::isfinite(dy)) return;
    applyChecked([dx, dy](Glyph& g) { g.translateUnchecked(dx, dy); });
}

void Glyph::syncAdvanceWidth() {
    applyChecked([](Glyph& g) { g.syncUnchecked(); });
}

void Glyph::scalePath(double factor) {
    if (!std::isfinite(factor)) return;
    applyChecked([factor](Glyph& g) { g.scaleUnchecked(factor); });
}

void Glyph::translateUnchecked(double dx, double dy) {
    for (auto& command : fontPath) {
        for (auto& p : command.points()) {
            p.x += dx;
            p.y += dy;
        }
    }
    boundingBox.x += dx;
    boundingBox.y += dy;
    // A vertical move leaves the right edge where it was, so the spacing metrics need no update.
    if (dx != 0) {
        metrics_.rightSideBearing = metrics_.advanceWidth - boundingBox.right();
        syncUnchecked();
    }
}

void Glyph::syncUnchecked() {
    double right = boundingBox.right();
    // Afterwards the relation holds exactly as computed, so one pass is all a loop would do.
    if (std::abs(metrics_.rightSideBearing - (metrics_.advanceWidth - right)) > tolerance) {
        metrics_.advanceWidth = right + metrics_.rightSideBearing;
        metrics_.rightSideBearing = metrics_.advanceWidth - right;
    }
}

void Glyph::scaleUnchecked(double factor) {
    // Example: box left 50, width 400, factor 2: points keep x = 50 fixed, the box becomes 800
    // wide with right edge 850, and the advance becomes 850 plus the unchanged right bearing.
    const double anchor = boundingBox.left();
    for (auto& command : fontPath) {
        for (auto& p : command.points()) {
            p.x = anchor + (p.x - anchor) * factor;
            p.y = p.y * factor;
        }
    }
    const Rect before = boundingBox;
    boundingBox = Rect{anchor, before.bottom() * factor, before.absWidth() * factor,
                       before.absHeight() * factor};
    metrics_.advanceWidth = boundingBox.right() + metrics_.rightSideBearing;
    metrics_.rightSideBearing = metrics_.advanceWidth - boundingBox.right();
    syncUnchecked();
}

}  // namespace quillmark::core
