#pragma once

// One glyph of a font project: its outline in font units with its bounding box, and the five
// metrics that are kept in step with the outline by the metric rules.

#include <optional>
#include <string>
#include <vector>

#include "Quillmark/core/model/geometry.hpp"
#include "Quillmark/core/model/path_command.hpp"
#include "Quillmark/core/model/uuid.hpp"

namespace quillmark::core {

// The five metric values of a glyph as stored, without any rule attached.
struct GlyphMetrics {
    double advanceWidth = 0;
    double leftSideBearing = 0;
    double rightSideBearing = 0;
    double verticalOffset = 0;
    double scale = 1;

    bool operator==(const GlyphMetrics&) const = default;
};

class Glyph {
  public:
    // Tolerance of the rules: a distance in font units for the spacing relation, and a
    // relative difference of two scales.
    static constexpr double tolerance = 0.001;

    // Plain fields: writing them runs no rule.
    Uuid id = Uuid::generate();
    std::optional<std::string> unicode;  // the character itself; absent when none
    std::string name;
    std::string svgPath;
    Rect viewBox;
    Rect boundingBox;                   // box of every point of fontPath, control points too
    std::vector<PathCommand> fontPath;  // font units, y up, offsets and scale applied

    // --- Metric reads
    double advanceWidth() const { return metrics_.advanceWidth; }
    double leftSideBearing() const { return metrics_.leftSideBearing; }
    double rightSideBearing() const { return metrics_.rightSideBearing; }
    double verticalOffset() const { return metrics_.verticalOffset; }
    double scale() const { return metrics_.scale; }
    const GlyphMetrics& metrics() const { return metrics_; }

    // --- Plain metric write: for creating a glyph and decoding a file. Runs no rule.
    void storeMetrics(const GlyphMetrics& metrics) { metrics_ = metrics; }

    // --- Assignments through the metric rules (they move/rescale the outline or recompute the
    // paired metric). An assignment that would put a non-finite number into the glyph (a
    // non-finite value, or an overflow) leaves the glyph unchanged.
    void setLeftSideBearing(double value);   // moves the outline by the change, horizontally
    void setVerticalOffset(double value);    // moves the outline by the change, vertically
    void setAdvanceWidth(double value);      // recomputes rightSideBearing, then syncs
    void setRightSideBearing(double value);  // then syncs the advance width
    // Rescales the outline by value / previous scale when that ratio differs from 1 by more
    // than the tolerance. A previous scale of 0 (or one that gives a non-finite ratio) is
    // replaced without rescaling.
    void setScale(double value);

    // --- The rules' operations, also called directly by editors.
    // Moves every point and the box; when dx != 0 recomputes rightSideBearing and syncs.
    void translatePath(double dx, double dy);
    // advanceWidth := right edge + rightSideBearing when they disagree by more than tolerance.
    void syncAdvanceWidth();
    // Rescales about (left edge of the box, 0); the advance width follows the new width.
    void scalePath(double factor);

    // True when every metric, the box and every point are finite numbers.
    bool isFinite() const;

  private:
    void translateUnchecked(double dx, double dy);
    void syncUnchecked();
    void scaleUnchecked(double factor);
    template <typename Change>
    void applyChecked(Change change);

    GlyphMetrics metrics_;
};

}  // namespace quillmark::core
