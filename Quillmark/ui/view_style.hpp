// The text styles and colours of the views, named by their role and taken from the desktop's
// font and palette where one fits, so that every view draws the same role the same way.
#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <array>

namespace quillmark::ui::style {

// The type ramp, in proportion to the desktop's font (the body).
enum class TextStyle {
    largeTitle,    // the message of an empty window
    title,         // a view's or a sheet's title, bold
    sectionTitle,  // the title of a pane or of an empty pane's message
    headline,      // the heading of a list or a box, bold body text
    body,
    callout,      // a finding, a badge, a sheet's subtitle
    subheadline,  // a secondary paragraph, a canvas label, a small button
    caption,      // the smallest text: names under cards, slider captions, hints
};

// The style's font, sized from base (the desktop's font unless given).
QFont font(TextStyle style);
QFont font(TextStyle style, const QFont& base);

// A font whose glyphs all have one advance: the desktop's fixed font when it really is one,
// else an installed family fontconfig marks monospaced.
QFont monospacedFont();
// The first of candidate and the installed fixed-pitch families whose glyphs have one advance;
// candidate itself when none has.
QFont monospacedFont(const QFont& candidate);
// The style in the monospaced design (names, values).
QFont monospacedFont(TextStyle style);

// The palette role of text that says less than the text around it; labels take it as their
// foreground role so that they follow a change of the desktop's palette.
inline constexpr QPalette::ColorRole secondaryLabelRole = QPalette::PlaceholderText;

// The desktop palette's colours for the roles of text and controls.
QColor accent(const QPalette& palette);
QColor primaryLabel(const QPalette& palette);
QColor secondaryLabel(const QPalette& palette);
QColor textBackground(const QPalette& palette);

QColor withOpacity(QColor color, qreal opacity);

// The named colours the views' symbols, guides and highlights are drawn in.
namespace named {
inline const QColor blue(0, 122, 255);
inline const QColor red(255, 59, 48);
inline const QColor green(52, 199, 89);
inline const QColor purple(175, 82, 222);
inline const QColor orange(255, 149, 0);
inline const QColor pink(255, 45, 85);
inline const QColor cyan(50, 173, 230);
inline const QColor yellow(255, 204, 0);
inline const QColor grey(142, 142, 147);
}  // namespace named

// Outcomes and findings: done, failed (or destroys), needs attention.
inline const QColor& success = named::green;
inline const QColor& failure = named::red;
inline const QColor& caution = named::orange;

// The guide lines of the canvases, one colour per metric.
inline const QColor& baselineGuide = named::blue;
inline const QColor& xHeightGuide = named::green;
inline const QColor& capHeightGuide = named::orange;
inline const QColor& ascenderGuide = named::grey;
inline const QColor& descenderGuide = named::grey;
inline const QColor& advanceGuide = named::red;
// A glyph's edge: its outline's box, or where the left glyph of a pair ends.
inline const QColor& edgeGuide = named::purple;

// What the pointer is over in the preview: a glyph, a pair with kerning, a pair without.
inline const QColor& glyphHighlight = named::orange;
inline const QColor& kernedPairHighlight = named::green;
inline const QColor& pairHighlight = named::blue;

// The glyphs overlaid in the multi-glyph editor, in turn.
inline const std::array<QColor, 8> overlayColors{named::blue,   named::red,    named::green,
                                                 named::purple, named::orange, named::pink,
                                                 named::cyan,   named::yellow};

}  // namespace quillmark::ui::style
