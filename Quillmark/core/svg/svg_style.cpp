/*
 * Computes the style of one SVG element from its parent's style and the declarations that target
 * it. resolve collects candidates from presentation attributes, matching stylesheet rules and the
 * style attribute, gives each a 64-bit key, sorts the keys ascending and applies the candidates in
 * that order onto parent.inherited(), so a later candidate overrides an earlier one for the same
 * property. applyValue handles inherit, initial and unset, then hands the value to that property's
 * own parser. parseColor keeps only whether a colour is white and whether it is transparent.
 */
#include "Quillmark/core/svg/svg_style.hpp"

#include <algorithm>
#include <optional>

#include "Quillmark/core/svg/svg_number.hpp"

namespace quillmark::core {
namespace {

// The order carries meaning: isInherited treats every property before display as inherited, and
// SvgStyle::inherited resets exactly those from display on, so a new property must go on the
// matching side. Values are stored as uint8_t in candidates.
enum class Property : std::uint8_t {
    fill,
    stroke,
    strokeWidth,
    strokeLinecap,
    strokeLinejoin,
    strokeMiterlimit,
    strokeDasharray,
    strokeDashoffset,
    fillRule,
    visibility,
    color,
    fillOpacity,
    strokeOpacity,
    display,
    opacity,
    vectorEffect,
    clipPath,
    mask,
    filter,
};

struct PropertyName {
    std::string_view name;
    Property property;
};

// Maps each property's SVG name to its enum; the longest names, stroke-miterlimit and
// stroke-dashoffset, have 17 characters, the limit propertyNamed checks first.
constexpr PropertyName kProperties[] = {
    {"fill", Property::fill},
    {"stroke", Property::stroke},
    {"stroke-width", Property::strokeWidth},
    {"stroke-linecap", Property::strokeLinecap},
    {"stroke-linejoin", Property::strokeLinejoin},
    {"stroke-miterlimit", Property::strokeMiterlimit},
    {"stroke-dasharray", Property::strokeDasharray},
    {"stroke-dashoffset", Property::strokeDashoffset},
    {"fill-rule", Property::fillRule},
    {"visibility", Property::visibility},
    {"color", Property::color},
    {"fill-opacity", Property::fillOpacity},
    {"stroke-opacity", Property::strokeOpacity},
    {"display", Property::display},
    {"opacity", Property::opacity},
    {"vector-effect", Property::vectorEffect},
    {"clip-path", Property::clipPath},
    {"mask", Property::mask},
    {"filter", Property::filter},
};

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           equalsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

// Attributes are named exactly; CSS names in any case.
std::optional<Property> propertyNamed(std::string_view name, bool anyCase) {
    // The length test rejects names that cannot be in the table before the linear scan over its 19
    // rows.
    if (name.empty() || name.size() > 17) return std::nullopt;
    for (const PropertyName& row : kProperties) {
        if (anyCase ? equalsIgnoringCase(row.name, name) : row.name == name) return row.property;
    }
    return std::nullopt;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = lower(c);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The numbers inside a colour function, a percentage as a fraction of `full`.
bool functionArguments(std::string_view inside, double full, double* values, int& count) {
    NumberReader reader(inside);
    count = 0;
    reader.skipSpaces();
    while (!reader.atEnd()) {
        // At most four values; a fifth, or text that is not a number, fails the whole function. A
        // percentage scales by full, except the fourth value, the alpha, which becomes a plain
        // fraction: rgb(100%, 50%, 0%, 50%) gives 255, 127.5, 0, 0.5.
        if (count == 4 || !reader.number(values[count])) return false;
        const std::string_view unit = reader.identifier();
        if (unit == "%") {
            values[count] = values[count] / 100 * (count == 3 ? 1 : full);
        } else if (!unit.empty() && unit != "deg") {
            return false;
        }
        ++count;
        reader.skipSpaces();
        // Takes one comma or one slash after each value, so both comma lists and space lists with
        // a slash before alpha read.
        if (!reader.consume(',')) reader.consume('/');
        reader.skipSpaces();
    }
    return count >= 3;
}

std::optional<SvgColor> parseColor(std::string_view text) {
    SvgColor color;
    if (text.empty()) return std::nullopt;
    // Every character after # must be a hex digit. Only the first three or six digits decide white
    // (all f, any case), and a trailing alpha of all zeros decides transparent: #FFF0 is white and
    // transparent, #fffffe is neither.
    if (text.front() == '#') {
        const std::string_view hex = text.substr(1);
        for (const char c : hex) {
            if (hexDigit(c) < 0) return std::nullopt;
        }
        const auto full = [&](std::size_t from, std::size_t digits) {
            for (std::size_t i = from; i < from + digits; ++i) {
                if (lower(hex[i]) != 'f') return false;
            }
            return true;
        };
        const auto zero = [&](std::size_t from, std::size_t digits) {
            for (std::size_t i = from; i < from + digits; ++i) {
                if (hex[i] != '0') return false;
            }
            return true;
        };
        switch (hex.size()) {
            case 3:
                color.white = full(0, 3);
                return color;
            case 4:
                color.white = full(0, 3);
                color.transparent = zero(3, 1);
                return color;
            case 6:
                color.white = full(0, 6);
                return color;
            case 8:
                color.white = full(0, 6);
                color.transparent = zero(6, 2);
                return color;
            default:
                return std::nullopt;
        }
    }
    const std::size_t open = text.find('(');
    if (open != std::string_view::npos) {
        // A function colour must end with ')'; the text between the first '(' and that last
        // character is its argument list.
        if (text.back() != ')') return std::nullopt;
        const std::string_view name = text.substr(0, open);
        const std::string_view inside = text.substr(open + 1, text.size() - open - 2);
        double v[4] = {0, 0, 0, 1};
        int count = 0;
        if (equalsIgnoringCase(name, "rgb") || equalsIgnoringCase(name, "rgba")) {
            if (!functionArguments(inside, 255, v, count)) return std::nullopt;
            // White only when every channel reaches 255; for hsl below, only lightness, the third
            // value, at 100 or more counts.
            color.white = v[0] >= 255 && v[1] >= 255 && v[2] >= 255;
        } else if (equalsIgnoringCase(name, "hsl") || equalsIgnoringCase(name, "hsla")) {
            if (!functionArguments(inside, 100, v, count)) return std::nullopt;
            color.white = v[2] >= 100;
        } else {
            return std::nullopt;
        }
        // Without a fourth value v[3] stays 1, so only an explicit alpha of zero or less makes a
        // colour transparent.
        color.transparent = count == 4 && v[3] <= 0;
        return color;
    }
    // Any purely alphabetic word is taken as a named colour without checking that it is one; only
    // white and transparent set a flag, so red gives a colour that is neither.
    for (const char c : text) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return std::nullopt;
    }
    color.white = equalsIgnoringCase(text, "white");
    color.transparent = equalsIgnoringCase(text, "transparent");
    return color;
}

std::optional<SvgPaint> parsePaint(std::string_view text) {
    if (equalsIgnoringCase(text, "none")) return SvgPaint{};
    if (equalsIgnoringCase(text, "currentColor")) return SvgPaint(SvgPaint::Kind::currentColor);
    // url(...) names a paint server: the reference is trimmed and unquoted, and only a #fragment
    // gives a server id, anything else leaves it empty. Text after the first ')' is a fallback
    // paint, which must parse and may not itself be a url, or the whole value is rejected.
    if (startsWithIgnoringCase(text, "url(")) {
        const std::size_t close = text.find(')');
        if (close == std::string_view::npos) return std::nullopt;
        std::string_view reference = text.substr(4, close - 4);
        while (!reference.empty() && isSvgSpace(reference.front())) reference.remove_prefix(1);
        while (!reference.empty() && isSvgSpace(reference.back())) reference.remove_suffix(1);
        if (reference.size() >= 2 && (reference.front() == '"' || reference.front() == '\'') &&
            reference.back() == reference.front()) {
            reference = reference.substr(1, reference.size() - 2);
        }
        SvgPaint paint(SvgPaint::Kind::server);
        paint.server = reference.starts_with('#') ? reference.substr(1) : std::string_view();
        std::string_view rest = text.substr(close + 1);
        while (!rest.empty() && isSvgSpace(rest.front())) rest.remove_prefix(1);
        if (!rest.empty()) {
            const auto fallback = parsePaint(rest);
            if (!fallback || fallback->kind == SvgPaint::Kind::server) return std::nullopt;
            paint.fallback = fallback->kind;
            paint.fallbackColor = fallback->color;
        }
        return paint;
    }
    const auto color = parseColor(text);
    if (!color) return std::nullopt;
    return SvgPaint(SvgPaint::Kind::color, *color);
}

// An opacity: a number or a percentage, clamped to 0..1.
std::optional<double> parseOpacity(std::string_view text) {
    NumberReader reader(text);
    double value;
    if (!reader.number(value)) return std::nullopt;
    const std::string_view unit = reader.identifier();
    // The number may be followed only by %, and by nothing after that: 50% gives 0.5, 150% clamps
    // to 1, and 0.5px fails.
    if (!reader.atEnd() || (!unit.empty() && unit != "%")) return std::nullopt;
    if (unit == "%") value /= 100;
    return std::clamp(value, 0.0, 1.0);
}

enum class Keyword { none, inherit, initial, unset };

Keyword keywordOf(std::string_view value) {
    if (equalsIgnoringCase(value, "inherit")) return Keyword::inherit;
    if (equalsIgnoringCase(value, "initial")) return Keyword::initial;
    if (equalsIgnoringCase(value, "unset")) return Keyword::unset;
    return Keyword::none;
}

bool isInherited(Property property) {
    return property < Property::display;
}

// Copies one property from `from` to `to`.
void copyProperty(Property property, const SvgStyle& from, SvgStyle& to) {
    // Each case copies the one field holding that property; linecap and linejoin live in cap and
    // join, fill-rule in evenOdd, display in displayNone.
    switch (property) {
        case Property::fill:
            to.fill = from.fill;
            break;
        case Property::stroke:
            to.stroke = from.stroke;
            break;
        case Property::strokeWidth:
            to.strokeWidth = from.strokeWidth;
            break;
        case Property::strokeLinecap:
            to.cap = from.cap;
            break;
        case Property::strokeLinejoin:
            to.join = from.join;
            break;
        case Property::strokeMiterlimit:
            to.miterLimit = from.miterLimit;
            break;
        case Property::strokeDasharray:
            to.dashArray = from.dashArray;
            break;
        case Property::strokeDashoffset:
            to.dashOffset = from.dashOffset;
            break;
        case Property::fillRule:
            to.evenOdd = from.evenOdd;
            break;
        case Property::visibility:
            to.visible = from.visible;
            break;
        case Property::color:
            to.color = from.color;
            break;
        case Property::fillOpacity:
            to.fillOpacity = from.fillOpacity;
            break;
        case Property::strokeOpacity:
            to.strokeOpacity = from.strokeOpacity;
            break;
        case Property::display:
            to.displayNone = from.displayNone;
            break;
        case Property::opacity:
            to.opacity = from.opacity;
            break;
        case Property::vectorEffect:
            to.nonScalingStroke = from.nonScalingStroke;
            break;
        case Property::clipPath:
            to.clipped = from.clipped;
            break;
        case Property::mask:
            to.masked = from.masked;
            break;
        case Property::filter:
            to.filtered = from.filtered;
            break;
    }
}

// Sets the property from its value; an invalid value leaves the style as it was.
void applyValue(Property property, std::string_view value, const SvgStyle& parent,
                SvgStyle& style) {
    // CSS-wide keywords come first, for any property: unset acts as inherit for inherited
    // properties and as initial for the rest, and initial copies the field from a
    // default-constructed SvgStyle. inherit reads the parent itself, not parent.inherited(), so it
    // also works for non-inherited ones such as opacity.
    switch (keywordOf(value)) {
        case Keyword::none:
            break;
        case Keyword::unset:
            if (isInherited(property)) return copyProperty(property, parent, style);
            [[fallthrough]];
        case Keyword::initial:
            return copyProperty(property, SvgStyle{}, style);
        case Keyword::inherit:
            return copyProperty(property, parent, style);
    }
    const auto is = [&](std::string_view word) { return equalsIgnoringCase(value, word); };
    switch (property) {
        case Property::fill:
        case Property::stroke:
            if (const auto paint = parsePaint(value)) {
                (property == Property::fill ? style.fill : style.stroke) = *paint;
            }
            break;
        case Property::strokeWidth:
            // Negative stroke widths are ignored; zero is kept.
            if (const auto width = SvgLength::parse(value); width && width->value >= 0) {
                style.strokeWidth = *width;
            }
            break;
        case Property::strokeLinecap:
            if (is("butt")) style.cap = StrokeStyle::Cap::butt;
            if (is("round")) style.cap = StrokeStyle::Cap::round;
            if (is("square")) style.cap = StrokeStyle::Cap::square;
            break;
        case Property::strokeLinejoin:
            // miter-clip and arcs both map to Join::miter.
            if (is("miter") || is("miter-clip") || is("arcs"))
                style.join = StrokeStyle::Join::miter;
            if (is("round")) style.join = StrokeStyle::Join::round;
            if (is("bevel")) style.join = StrokeStyle::Join::bevel;
            break;
        case Property::strokeMiterlimit:
            if (double limit; parseNumber(value, limit) && limit >= 1) style.miterLimit = limit;
            break;
        case Property::strokeDasharray:
            // The dash list is kept as raw text, unparsed and unchecked.
            style.dashArray = value;
            break;
        case Property::strokeDashoffset:
            if (const auto offset = SvgLength::parse(value)) style.dashOffset = *offset;
            break;
        case Property::fillRule:
            if (is("evenodd")) style.evenOdd = true;
            if (is("nonzero")) style.evenOdd = false;
            break;
        case Property::visibility:
            if (is("visible")) style.visible = true;
            if (is("hidden") || is("collapse")) style.visible = false;
            break;
        case Property::color:
            if (const auto color = parseColor(value)) style.color = *color;
            break;
        case Property::fillOpacity:
        case Property::strokeOpacity:
        case Property::opacity:
            if (const auto opacity = parseOpacity(value)) {
                (property == Property::fillOpacity     ? style.fillOpacity
                 : property == Property::strokeOpacity ? style.strokeOpacity
                                                       : style.opacity) = *opacity;
            }
            break;
        case Property::display:
            // Unlike most properties here, any value other than none, valid or not, clears
            // displayNone; clip-path, mask and filter below likewise count any value but none as
            // present.
            style.displayNone = is("none");
            break;
        case Property::vectorEffect:
            if (is("non-scaling-stroke")) style.nonScalingStroke = true;
            if (is("none")) style.nonScalingStroke = false;
            break;
        case Property::clipPath:
            style.clipped = !is("none");
            break;
        case Property::mask:
            style.masked = !is("none");
            break;
        case Property::filter:
            style.filtered = !is("none");
            break;
    }
}

// A candidate's sort key: bit 62 marks !important, bits 60-61 hold the origin (0 attributes, 1
// stylesheet, 2 style attribute), bits 32-59 the rule specificity and bits 0-31 the position
// within its source. Sorted ascending, importance outranks origin, origin outranks specificity,
// and specificity outranks position; a specificity wider than 28 bits or a position wider than 32
// would run into the next field.
constexpr std::uint64_t kImportant = std::uint64_t{1} << 62;
constexpr int kOriginShift = 60;
constexpr int kSpecificityShift = 32;

}  // namespace

// Copies every field, then resets those for display, opacity, vector-effect, clip-path, mask and
// filter to their initial values, matching the non-inherited part of Property.
SvgStyle SvgStyle::inherited() const {
    SvgStyle child = *this;
    const SvgStyle initial;
    child.displayNone = initial.displayNone;
    child.opacity = initial.opacity;
    child.nonScalingStroke = initial.nonScalingStroke;
    child.clipped = initial.clipped;
    child.masked = initial.masked;
    child.filtered = initial.filtered;
    return child;
}

SvgStyle SvgStyleResolver::resolve(std::uint32_t index, const SvgStyle& parent) {
    const XmlDocument::Element& element = document_.element(index);
    candidates_.clear();
    std::uint64_t order = 0;
    const std::string* styleAttribute = nullptr;
    for (const XmlDocument::Attribute& attribute : element.attributes) {
        // Only attributes in no namespace count. Presentation attributes match names exactly, take
        // trimmed values and use their attribute order as the key, which is below any stylesheet
        // or style-attribute key.
        if (attribute.ns != XmlDocument::Namespace::none) continue;
        if (attribute.name == "style") {
            styleAttribute = &attribute.value;
        } else if (const auto property = propertyNamed(attribute.name, false)) {
            std::string_view value = attribute.value;
            while (!value.empty() && isSvgSpace(value.front())) value.remove_prefix(1);
            while (!value.empty() && isSvgSpace(value.back())) value.remove_suffix(1);
            candidates_.push_back({order++, static_cast<std::uint8_t>(*property), value});
        }
    }
    const auto add = [&](const CssDeclaration& declaration, std::uint64_t origin,
                         std::uint64_t specificity, std::uint64_t position) {
        if (const auto property = propertyNamed(declaration.property, true)) {
            const std::uint64_t key = (declaration.important ? kImportant : 0) |
                                      origin << kOriginShift | specificity << kSpecificityShift |
                                      position;
            candidates_.push_back({key, static_cast<std::uint8_t>(*property), declaration.value});
        }
    };
    for (const CssStyleSheet::Rule& rule : sheet_.rules()) {
        // Rules that do not match this element add nothing; otherwise each declaration is added
        // with origin 1, the rule's specificity and its index in the sheet as position.
        if (!CssStyleSheet::matches(rule, document_, index, matchBudget_)) continue;
        for (std::uint32_t i = 0; i < rule.declarationCount; ++i) {
            add(sheet_.declaration(rule.firstDeclaration + i), 1, rule.specificity,
                rule.firstDeclaration + i);
        }
    }
    if (styleAttribute != nullptr) {
        declarations_.clear();
        std::string scratch;
        parseDeclarations(*styleAttribute, scratch, declarations_);
        // Non-empty scratch means parseDeclarations built text of its own. It is moved into
        // styleTexts_ and parsed again from that stored copy, because a moved string need not keep
        // its characters at the same address, so views into scratch could dangle.
        if (!scratch.empty()) {
            // The declarations point into the scratch text, which styles keep using.
            const std::string& kept = styleTexts_.emplace_back(std::move(scratch));
            declarations_.clear();
            std::string unused;
            parseDeclarations(kept, unused, declarations_);
        }
        std::uint64_t position = 0;
        // Style-attribute declarations get origin 2 and no specificity, so among unimportant
        // candidates they beat every stylesheet rule.
        for (const CssDeclaration& declaration : declarations_) add(declaration, 2, 0, position++);
    }
    std::stable_sort(candidates_.begin(), candidates_.end(),
                     [](const Candidate& a, const Candidate& b) { return a.key < b.key; });
    // Starts from the parent's inheritable values, so a property nothing sets keeps its inherited
    // or initial value.
    SvgStyle style = parent.inherited();
    for (const Candidate& candidate : candidates_) {
        applyValue(static_cast<Property>(candidate.property), candidate.value, parent, style);
    }
    return style;
}

}  // namespace quillmark::core
