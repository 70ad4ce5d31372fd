// Replays a glyph's "fontPath" commands onto an outline, one command at a time as they are read:
// every contour that draws something ends closed; a contour that only moved is dropped. One
// drawing serves glyph after glyph and keeps its buffers, so drawing touches no fresh memory.
#pragma once

#include <cstddef>

#include "inkpress/document/font_input.hpp"
#include "inkpress/outline/outline.hpp"

namespace inkpress {

class PathDrawing {
  public:
    // Fails on a command of a known type without its points, on a point without a numeric "x"
    // or "y", and on a coordinate outside the 16-bit range of font outlines. Drawing that follows
    // a "closePath" without a new "moveTo" starts a contour at the closed one's start, as in SVG.
    void add(const PathCommandInput& command);
    // The outline drawn since the last clear(), its open contour closed; valid until clear().
    const Outline& outline();
    // Starts the next glyph's outline.
    void clear();

  private:
    void moveTo(Point p);
    void lineTo(Point p);
    void curveTo(Point c1, Point c2, Point p);
    void closePath();
    void ensureOpen();
    // Closes a contour that drew something; one that only moved is dropped.
    void finish();
    // Makes contour_ an empty contour from start, on the buffer of a contour drawn before.
    void restart(Point start);

    Outline outline_;
    std::vector<Contour> spare_;  // contours of earlier glyphs, kept for their buffers
    Contour contour_;
    bool open_ = false;
    std::size_t index_ = 0;
};

}  // namespace inkpress
