#pragma once

// The style of an element as drawing needs it: its paints, stroke and visibility, computed from
// presentation attributes, the style sheets and the `style` attribute in cascade order, with the
// inherited properties taken from the parent.

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "Quillmark/core/svg/css_style_sheet.hpp"
#include "Quillmark/core/svg/stroker.hpp"
#include "Quillmark/core/svg/svg_length.hpp"
#include "Quillmark/core/svg/xml_document.hpp"

namespace quillmark::core {

// A colour as far as a font's outline cares: whether it is white, whether it paints at all.
struct SvgColor {
    bool white = false;
    bool transparent = false;
};

struct SvgPaint {
    enum class Kind : std::uint8_t { none, color, currentColor, server };

    SvgPaint() = default;
    explicit SvgPaint(Kind paintKind, SvgColor paintColor = {})
        : kind(paintKind), color(paintColor) {}

    Kind kind = Kind::none;
    SvgColor color;
    // A paint server: the id it refers to, and what paints when no element has that id.
    std::string_view server;
    Kind fallback = Kind::none;
    SvgColor fallbackColor;
};

struct SvgStyle {
    // Inherited.
    SvgPaint fill{SvgPaint::Kind::color};
    SvgPaint stroke;
    SvgLength strokeWidth{1, SvgLength::Unit::user};
    StrokeStyle::Cap cap = StrokeStyle::Cap::butt;
    StrokeStyle::Join join = StrokeStyle::Join::miter;
    double miterLimit = 4;
    std::string_view dashArray;  // as written; empty or "none" for solid
    SvgLength dashOffset;
    bool evenOdd = false;
    bool visible = true;
    SvgColor color;
    double fillOpacity = 1;
    double strokeOpacity = 1;
    // Not inherited.
    bool displayNone = false;
    double opacity = 1;
    bool nonScalingStroke = false;
    bool clipped = false;
    bool masked = false;
    bool filtered = false;

    // The style a child starts from: the inherited properties kept, the others at their
    // initial values.
    SvgStyle inherited() const;
};

// Computes the styles of a document's elements with its style sheets; the document and the
// sheets outlive it.
class SvgStyleResolver {
  public:
    SvgStyleResolver(const XmlDocument& document, const CssStyleSheet& sheet)
        : document_(document), sheet_(sheet) {}

    SvgStyle resolve(std::uint32_t element, const SvgStyle& parent);

    // Whether matching the style sheets has taken all the work a document may ask for; styles
    // resolved since then may lack rules.
    bool exhausted() const { return matchBudget_ <= 0; }

  private:
    struct Candidate {
        std::uint64_t key;
        std::uint8_t property;
        std::string_view value;
    };

    const XmlDocument& document_;
    const CssStyleSheet& sheet_;
    std::vector<Candidate> candidates_;
    std::vector<CssDeclaration> declarations_;
    std::deque<std::string> styleTexts_;  // `style` attributes without their comments
    std::int64_t matchBudget_ = 50'000'000;
};

}  // namespace quillmark::core
