/*
 * Turns a parsed SVG document into one outline of fill contours, together with the features it
 * could not carry over, or an error once a limit is passed. Walker::run checks the root, gathers
 * ids and CSS style sheets, then walks the tree depth first. Each step carries the resolved style,
 * the current transform and the viewport size down to the children. A shape becomes path commands,
 * and its stroke becomes contours through outlineStroke; each piece is then transformed, bounded
 * and stored with its fill rule. Afterwards finish orients the pieces for the nonzero rule and
 * joins them; the first failure stops the walk and replaces the outline.
 */
#include "Quillmark/core/svg/svg_drawing.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "Quillmark/core/svg/affine_transform.hpp"
#include "Quillmark/core/svg/css_style_sheet.hpp"
#include "Quillmark/core/svg/fill_rule.hpp"
#include "Quillmark/core/svg/stroker.hpp"
#include "Quillmark/core/svg/svg_length.hpp"
#include "Quillmark/core/svg/svg_number.hpp"
#include "Quillmark/core/svg/svg_shapes.hpp"
#include "Quillmark/core/svg/svg_style.hpp"
#include "Quillmark/core/svg/svg_view_box.hpp"

namespace quillmark::core {
namespace {

using Element = XmlDocument::Element;
using Namespace = XmlDocument::Namespace;

// Path data reads numbers within single-precision range: an outline beyond it would not read
// back.
constexpr double kMaxCoordinate = static_cast<double>(std::numeric_limits<float>::max());

// One flag per kind of dropped content; kOmissionTexts is indexed by these values, so its order
// must match and count must stay last.
enum class Omission { clipPaths, masks, text, images, filters, whiteShapes, count };
constexpr std::array<std::string_view, static_cast<std::size_t>(Omission::count)> kOmissionTexts{
    "clip paths", "masks", "text", "images", "filters", "white shapes kept as ink"};

enum class Kind { group, switchGroup, svg, use, shape, text, image, none };

// Any name not listed here gives none, and walk then skips that element together with all its
// children.
Kind kindOf(std::string_view name) {
    if (name == "g" || name == "a") return Kind::group;
    if (name == "switch") return Kind::switchGroup;
    if (name == "svg") return Kind::svg;
    if (name == "use") return Kind::use;
    if (name == "text") return Kind::text;
    if (name == "image") return Kind::image;
    if (isShapeElement(name)) return Kind::shape;
    return Kind::none;
}

// Bounds are closed intervals, so two boxes that only touch at an edge or corner still count as
// overlapping.
struct Box {
    double minX, minY, maxX, maxY;

    bool overlaps(const Box& o) const {
        return minX <= o.maxX && o.minX <= maxX && minY <= o.maxY && o.minY <= maxY;
    }
};

// The box of the points, or nothing when one of them is not finite or out of range.
std::optional<Box> boxOf(const std::vector<PathCommand>& commands) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    // Starts inverted so that the first point sets every bound; a box whose minX is still infinite
    // therefore saw no points.
    Box box{inf, inf, -inf, -inf};
    for (const PathCommand& command : commands) {
        for (const Point& p : command.points()) {
            // Written as a negated test so that a NaN coordinate also fails it.
            if (!(std::abs(p.x) <= kMaxCoordinate && std::abs(p.y) <= kMaxCoordinate)) {
                return std::nullopt;
            }
            box = {std::min(box.minX, p.x), std::min(box.minY, p.y), std::max(box.maxX, p.x),
                   std::max(box.maxY, p.y)};
        }
    }
    // Commands without points, such as a lone closePath, give no box.
    if (box.minX == inf) return std::nullopt;
    return box;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isSvgSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSvgSpace(text.back())) text.remove_suffix(1);
    return text;
}

// The conditional attributes: no extension is supported, the language is English.
bool conditionsHold(const Element& element) {
    // Any requiredExtensions attribute fails the test, even an empty one.
    if (element.attribute("requiredExtensions") != nullptr) return false;
    if (const std::string* languages = element.attribute("systemLanguage")) {
        std::string_view rest = *languages;
        // Walks the comma list. For "fr, en-GB", "fr" fails, then " en-GB" is trimmed and matches
        // "en-". An empty attribute yields one empty language and returns false.
        while (true) {
            const std::size_t comma = rest.find(',');
            const std::string_view language = trimmed(rest.substr(0, comma));
            if (language == "en" || language.starts_with("en-")) return true;
            if (comma == std::string_view::npos) return false;
            rest.remove_prefix(comma + 1);
        }
    }
    return true;
}

// The dash pattern of a `stroke-dasharray` value: even in count; empty for a solid line (none,
// a value that does not read, a negative length or only zeros).
std::vector<double> dashPattern(std::string_view text, double percentBase) {
    std::vector<double> dashes;
    text = trimmed(text);
    if (text.empty() || text == "none") return dashes;
    NumberReader reader(text);
    double sum = 0;
    while (!reader.atEnd()) {
        const std::string_view rest = reader.rest();
        std::size_t end = 0;
        while (end < rest.size() && !isSvgSpace(rest[end]) && rest[end] != ',') ++end;
        const auto length = SvgLength::parse(rest.substr(0, end));
        if (!length) return {};
        const double value = length->resolve(percentBase);
        if (!(value >= 0) || !std::isfinite(value)) return {};
        dashes.push_back(value);
        sum += value;
        // Skips the separator after the token and restarts the reader on what is left.
        NumberReader after(rest.substr(end));
        after.skipSpacesAndComma();
        reader = NumberReader(after.rest());
    }
    // A pattern of only zeros, or a sum that overflows, leaves the line solid.
    if (!(sum > 0) || !std::isfinite(sum)) return {};
    // An odd list is repeated so that dashes and gaps alternate: "5 3 2" becomes 5 3 2 5 3 2.
    if (dashes.size() % 2 == 1) {
        const std::size_t count = dashes.size();
        for (std::size_t i = 0; i < count; ++i) dashes.push_back(dashes[i]);
    }
    return dashes;
}

bool paints(const SvgPaint& paint, const SvgColor& currentColor, double opacity) {
    // An opacity that is zero, negative or NaN paints nothing. A paint server counts as painting,
    // and so does any kind not tested below.
    if (paint.kind == SvgPaint::Kind::none || !(opacity > 0)) return false;
    if (paint.kind == SvgPaint::Kind::server) return true;
    if (paint.kind == SvgPaint::Kind::color) return !paint.color.transparent;
    if (paint.kind == SvgPaint::Kind::currentColor) return !currentColor.transparent;
    return true;
}

bool isWhite(const SvgPaint& paint, const SvgColor& currentColor) {
    // Only a plain colour or currentColor can be white; a paint server never is.
    if (paint.kind == SvgPaint::Kind::color) return paint.color.white;
    if (paint.kind == SvgPaint::Kind::currentColor) return currentColor.white;
    return false;
}

// Holds the whole state of one conversion. Its counters, ids and collected items are never reset,
// so each Walker serves a single run.
class Walker {
  public:
    Walker(const XmlDocument& document, const SvgDrawing::Limits& limits)
        : document_(document), limits_(limits), resolver_(document, sheet_) {}

    SvgDrawing run() {
        SvgDrawing result;
        const Element& root = document_.element(0);
        // The root must be an svg element in the SVG namespace or in none; otherwise the drawing
        // is empty.
        if (root.name != "svg" || (root.ns != Namespace::svg && root.ns != Namespace::none)) {
            return result;
        }
        // Without a namespace on the root, elements without one are also read as SVG (see isSvg).
        bareNames_ = root.ns == Namespace::none;
        collect();
        const SvgStyle rootStyle = resolver_.resolve(0, SvgStyle{});
        if (rootStyle.displayNone || !(rootStyle.opacity > 0)) return result;
        noteOmissions(rootStyle);
        const SvgViewport viewport = rootViewport(root);
        // The flattening tolerance is a thousandth of the larger viewport side; a 200 by 100
        // viewport gives 0.2 units.
        tolerance_ = std::max(viewport.width, viewport.height) / 1000;
        walkChildren(0, rootStyle, AffineTransform{}, viewport, 1);
        // An error discards everything drawn so far, so the result carries only the reason.
        if (!error_.empty()) {
            result.error = std::move(error_);
            return result;
        }
        finish(result.outline);
        for (std::size_t i = 0; i < omitted_.size(); ++i) {
            if (omitted_[i]) result.omissions.emplace_back(kOmissionTexts[i]);
        }
        return result;
    }

  private:
    struct Item {
        std::vector<PathCommand> commands;
        bool evenOdd = false;
    };

    bool isSvg(const Element& element) const {
        return element.ns == Namespace::svg || (bareNames_ && element.ns == Namespace::none);
    }

    // The ids for `use`, the first element of each, and the style sheets.
    void collect() {
        const auto& elements = document_.elements();
        ids_.reserve(8);
        for (std::uint32_t i = 0; i < elements.size(); ++i) {
            const Element& element = elements[i];
            if (const std::string* id = element.attribute("id")) ids_.emplace(*id, i);
            if (element.name == "style" && isSvg(element)) {
                const std::string* type = element.attribute("type");
                // A style element counts as CSS when its type is absent, blank or text/css.
                if (type == nullptr || trimmed(*type).empty() || trimmed(*type) == "text/css") {
                    sheet_.add(element.text);
                }
            }
        }
    }

    SvgViewport rootViewport(const Element& root) const {
        // A readable viewBox sets the size. Otherwise width and height are used only as positive
        // absolute lengths; percentages leave the defaults.
        if (const std::string* text = root.attribute("viewBox")) {
            if (const auto box = SvgViewBox::parse(*text)) return {box->width, box->height};
        }
        SvgViewport viewport;
        for (const auto& [name, side] :
             {std::pair{"width", &viewport.width}, std::pair{"height", &viewport.height}}) {
            if (const std::string* text = root.attribute(name)) {
                const auto length = SvgLength::parse(*text);
                if (length && length->unit != SvgLength::Unit::percent && length->value > 0) {
                    *side = length->resolve(0);
                }
            }
        }
        return viewport;
    }

    void fail(std::string reason) {
        // Only the first reason is kept; later failures do not overwrite it.
        if (error_.empty()) error_ = std::move(reason);
    }

    void omit(Omission omission) { omitted_[static_cast<std::size_t>(omission)] = true; }

    void noteOmissions(const SvgStyle& style) {
        if (style.clipped) omit(Omission::clipPaths);
        if (style.masked) omit(Omission::masks);
        if (style.filtered) omit(Omission::filters);
    }

    void walkChildren(std::uint32_t index, const SvgStyle& style, const AffineTransform& ctm,
                      const SvgViewport& viewport, std::uint32_t depth) {
        for (const std::uint32_t child : document_.element(index).children) {
            // Checked before each child, so a failure deep in the tree stops every remaining
            // sibling at every level.
            if (!error_.empty()) return;
            walk(child, style, ctm, viewport, depth);
        }
    }

    double length(const Element& element, std::string_view name, double percentBase,
                  double fallback) const {
        const std::string* text = element.attribute(name);
        // Falls back when the attribute is absent and also when it does not parse.
        if (text == nullptr) return fallback;
        const auto parsed = SvgLength::parse(*text);
        return parsed ? parsed->resolve(percentBase) : fallback;
    }

    // The transform into a nested viewport and its size; nothing when it shows nothing.
    std::optional<std::pair<AffineTransform, SvgViewport>> viewportOf(const Element& element,
                                                                      const Element* sizeFrom,
                                                                      const SvgViewport& parent,
                                                                      bool positioned) const {
        // For a use of a symbol, sizeFrom is the use element: its width and height override the
        // symbol's own values. x and y are then not read here, because use already translates by
        // them.
        const Element& sized = sizeFrom != nullptr ? *sizeFrom : element;
        const double x = positioned ? length(element, "x", parent.width, 0) : 0;
        const double y = positioned ? length(element, "y", parent.height, 0) : 0;
        double width = length(element, "width", parent.width, parent.width);
        double height = length(element, "height", parent.height, parent.height);
        if (&sized != &element) {
            width = length(sized, "width", parent.width, width);
            height = length(sized, "height", parent.height, height);
        }
        // A zero, negative or NaN size shows nothing, so the subtree is skipped.
        if (!(width > 0) || !(height > 0)) return std::nullopt;
        const std::string* viewBoxText = element.attribute("viewBox");
        const auto viewBox = viewBoxText ? SvgViewBox::parse(*viewBoxText) : std::nullopt;
        // Without a viewBox the content is only moved to x, y and keeps this viewport size for its
        // percentages.
        if (!viewBox)
            return std::pair{AffineTransform::translation(x, y), SvgViewport{width, height}};
        const std::string* aspect = element.attribute("preserveAspectRatio");
        // With a viewBox the rectangle is fitted as preserveAspectRatio says. Children then
        // measure percentages against the viewBox size.
        return std::pair{viewBox->fit(aspect ? std::string_view(*aspect) : "", x, y, width, height),
                         SvgViewport{viewBox->width, viewBox->height}};
    }

    void walk(std::uint32_t index, const SvgStyle& parentStyle, const AffineTransform& parentCtm,
              const SvgViewport& viewport, std::uint32_t depth) {
        const Element& element = document_.element(index);
        if (!isSvg(element)) return;
        const Kind kind = kindOf(element.name);
        if (kind == Kind::none || !conditionsHold(element)) return;
        // Counted before the style is known, so hidden elements also use up the limit.
        if (++drawn_ > limits_.maxDrawnElements) {
            return fail("more than " + std::to_string(limits_.maxDrawnElements) +
                        " elements to draw");
        }
        if (depth > limits_.maxDepth) {
            return fail("elements nested deeper than " + std::to_string(limits_.maxDepth));
        }
        const SvgStyle style = resolver_.resolve(index, parentStyle);
        // The resolver reports when its style sheet matching has run out of budget; that aborts
        // the whole drawing.
        if (resolver_.exhausted()) return fail("style sheets too costly to apply");
        // A hidden or fully transparent element drops its subtree, and its clip, mask or filter is
        // not noted as omitted.
        if (style.displayNone || !(style.opacity > 0)) return;
        AffineTransform ctm = parentCtm;
        if (const std::string* text = element.attribute("transform")) {
            // The element's transform multiplies on the right, so it acts first, in local
            // coordinates. A transform that does not parse is ignored.
            if (const auto transform = AffineTransform::parse(*text)) ctm = ctm * *transform;
        }
        switch (kind) {
            case Kind::group:
                noteOmissions(style);
                return walkChildren(index, style, ctm, viewport, depth + 1);
            case Kind::switchGroup:
                noteOmissions(style);
                // Only the first child that is a known SVG element and passes its conditions is
                // drawn, even when that child turns out to be hidden.
                for (const std::uint32_t child : element.children) {
                    const Element& candidate = document_.element(child);
                    if (isSvg(candidate) && kindOf(candidate.name) != Kind::none &&
                        conditionsHold(candidate)) {
                        return walk(child, style, ctm, viewport, depth + 1);
                    }
                }
                return;
            case Kind::svg: {
                noteOmissions(style);
                const auto inner = viewportOf(element, nullptr, viewport, true);
                if (!inner) return;
                return walkChildren(index, style, ctm * inner->first, inner->second, depth + 1);
            }
            case Kind::use:
                noteOmissions(style);
                return use(element, style, ctm, viewport, depth);
            case Kind::shape:
                noteOmissions(style);
                return shape(element, style, ctm, viewport);
            case Kind::text:
                if (style.visible) omit(Omission::text);
                return;
            case Kind::image:
                if (style.visible) omit(Omission::images);
                return;
            case Kind::none:
                return;
        }
    }

    void use(const Element& element, const SvgStyle& style, const AffineTransform& ctm,
             const SvgViewport& viewport, std::uint32_t depth) {
        const std::string* href = element.attribute("href");
        // A plain href wins over xlink:href.
        if (href == nullptr) href = element.attribute("href", Namespace::xlink);
        if (href == nullptr) return;
        const std::string_view reference = trimmed(*href);
        if (!reference.starts_with('#')) return;  // another file is never loaded
        const auto found = ids_.find(reference.substr(1));
        if (found == ids_.end()) return;
        const std::uint32_t target = found->second;
        // activeUses_ is the stack of targets being expanded; meeting one again means the
        // reference loops.
        if (std::find(activeUses_.begin(), activeUses_.end(), target) != activeUses_.end()) {
            return fail("a use element refers to itself");
        }
        if (activeUses_.size() >= limits_.maxUseNesting) {
            return fail("use elements nested deeper than " + std::to_string(limits_.maxUseNesting));
        }
        // The use element's x and y move the content after the current transform has been applied,
        // so they act in the use element's own coordinates.
        const AffineTransform placed =
            ctm * AffineTransform::translation(length(element, "x", viewport.width, 0),
                                               length(element, "y", viewport.height, 0));
        activeUses_.push_back(target);
        const Element& referenced = document_.element(target);
        if (isSvg(referenced) && referenced.name == "symbol") {
            // Symbol and svg targets are expanded here without passing through walk, so they are
            // counted here instead.
            ++drawn_;
            const SvgStyle symbolStyle = resolver_.resolve(target, style);
            if (!symbolStyle.displayNone && symbolStyle.opacity > 0) {
                noteOmissions(symbolStyle);
                if (const auto inner = viewportOf(referenced, &element, viewport, false)) {
                    walkChildren(target, symbolStyle, placed * inner->first, inner->second,
                                 depth + 1);
                }
            }
        } else if (isSvg(referenced) && referenced.name == "svg") {
            ++drawn_;
            const SvgStyle svgStyle = resolver_.resolve(target, style);
            if (!svgStyle.displayNone && svgStyle.opacity > 0) {
                noteOmissions(svgStyle);
                if (const auto inner = viewportOf(referenced, &element, viewport, true)) {
                    walkChildren(target, svgStyle, placed * inner->first, inner->second, depth + 1);
                }
            }
        } else {
            // Any other target goes through walk. There it gets the usual checks and its own style
            // and transform, inheriting the style of the use element rather than of its own
            // parent.
            walk(target, style, placed, viewport, depth + 1);
        }
        // Popped after the expansion so that siblings may refer to the same target again.
        activeUses_.pop_back();
    }

    // A paint server that no element of the file stands for gives way to its fallback.
    SvgPaint resolved(const SvgPaint& paint) const {
        // Only the existence of the id is checked here; any element with that id keeps the server
        // paint.
        if (paint.kind != SvgPaint::Kind::server || ids_.contains(paint.server)) return paint;
        SvgPaint fallback;
        fallback.kind = paint.fallback;
        fallback.color = paint.fallbackColor;
        return fallback;
    }

    void shape(const Element& element, const SvgStyle& elementStyle, const AffineTransform& ctm,
               const SvgViewport& viewport) {
        if (!elementStyle.visible) return;
        SvgStyle style = elementStyle;
        style.fill = resolved(style.fill);
        style.stroke = resolved(style.stroke);
        const bool filled =
            element.name != "line" && paints(style.fill, style.color, style.fillOpacity);
        // Percentage stroke widths resolve against the viewport diagonal, as do the dash lengths
        // and the offset below.
        const double strokeWidth = style.strokeWidth.resolve(viewport.diagonal());
        const bool stroked =
            strokeWidth > 0 && paints(style.stroke, style.color, style.strokeOpacity);
        if (!filled && !stroked) return;
        std::vector<PathCommand> outline = shapeOutline(element, viewport);
        if (outline.empty()) return;
        if (stroked) {
            StrokeStyle stroke;
            stroke.width = strokeWidth;
            stroke.cap = style.cap;
            stroke.join = style.join;
            stroke.miterLimit = style.miterLimit;
            stroke.dashes = dashPattern(style.dashArray, viewport.diagonal());
            if (!stroke.dashes.empty())
                stroke.dashOffset = style.dashOffset.resolve(viewport.diagonal());
            std::vector<PathCommand> contours;
            // A non-scaling stroke is outlined after the outline is placed, so its width and
            // tolerance are in the final units. Its contours are then added with the identity
            // transform.
            if (style.nonScalingStroke) {
                std::vector<PathCommand> placed = outline;
                ctm.apply(placed);
                contours = outlineStroke(placed, stroke, tolerance_);
            } else {
                // Otherwise the stroke is outlined in user space with the tolerance divided by the
                // largest scale. For a scale of 4 and a tolerance of 0.2, the fit uses 0.05, which
                // comes back to 0.2 after the transform. A zero or infinite scale drops the
                // stroke.
                const double scale = ctm.largestScale();
                if (scale > 0 && std::isfinite(scale)) {
                    contours = outlineStroke(outline, stroke, tolerance_ / scale);
                    ctm.apply(contours);
                }
            }
            // The fill is added before the stroke, which keeps the stroke later in the outline.
            if (filled) add(outline, ctm, style.evenOdd, isWhite(style.fill, style.color));
            // Stroke contours are built for the nonzero rule, so they are never stored as
            // even-odd.
            add(std::move(contours), AffineTransform{}, false, isWhite(style.stroke, style.color));
        } else {
            add(std::move(outline), ctm, style.evenOdd, isWhite(style.fill, style.color));
        }
    }

    void add(std::vector<PathCommand> commands, const AffineTransform& ctm, bool evenOdd,
             bool white) {
        // After a failure nothing more is collected.
        if (commands.empty() || !error_.empty()) return;
        ctm.apply(commands);
        const auto box = boxOf(commands);
        // A piece that is out of range or has no points is dropped silently and does not count
        // toward maxCommands.
        if (!box) return;
        commandCount_ += commands.size();
        if (commandCount_ > limits_.maxCommands) {
            return fail("more than " + std::to_string(limits_.maxCommands) + " outline commands");
        }
        // A white piece that overlaps any earlier piece's box sets the flag once. White pieces are
        // stored like the rest, so they also count as ink for later ones.
        if (white && !omitted_[static_cast<std::size_t>(Omission::whiteShapes)]) {
            for (const Box& ink : boxes_) {
                if (ink.overlaps(*box)) {
                    omit(Omission::whiteShapes);
                    break;
                }
            }
        }
        boxes_.push_back(*box);
        items_.push_back({std::move(commands), evenOdd});
    }

    // One nonzero shape alone keeps its contours as drawn; otherwise each is oriented so that
    // they all add up.
    void finish(std::vector<PathCommand>& outline) {
        // commandCount_ is the sum of all stored command counts, so one reservation covers the
        // whole outline.
        outline.reserve(commandCount_);
        // With a single nonzero piece its contours keep their drawn directions. In any other case
        // orientForNonzero rewrites each piece, taking its fill rule into account, so that all of
        // them add up under nonzero.
        const bool alone = items_.size() == 1 && !items_.front().evenOdd;
        for (Item& item : items_) {
            if (!alone) orientForNonzero(item.commands, item.evenOdd);
            outline.insert(outline.end(), item.commands.begin(), item.commands.end());
        }
    }

    const XmlDocument& document_;
    const SvgDrawing::Limits& limits_;
    CssStyleSheet sheet_;
    SvgStyleResolver resolver_;
    bool bareNames_ = false;
    std::unordered_map<std::string_view, std::uint32_t> ids_;
    std::vector<std::uint32_t> activeUses_;
    std::uint32_t drawn_ = 0;
    std::size_t commandCount_ = 0;
    double tolerance_ = 0.1;
    std::string error_;
    std::array<bool, static_cast<std::size_t>(Omission::count)> omitted_{};
    std::vector<Box> boxes_;
    std::vector<Item> items_;
};

}  // namespace

SvgDrawing SvgDrawing::draw(const XmlDocument& document, const Limits& limits) {
    if (!document.ok() || document.elements().empty()) return {};
    return Walker(document, limits).run();
}

}  // namespace quillmark::core
