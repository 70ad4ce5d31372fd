// The font-data document's glyphs and kerning pairs as read: for every member that font building
// uses, what the document gives (absent, or a value of some kind). The checks and their failures
// stay with font building, which meets them in the document's order.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "inkpress/document/json_value.hpp"
#include "inkpress/failure.hpp"
#include "inkpress/outline/glyph_forms.hpp"
#include "inkpress/outline/outline.hpp"

namespace inkpress {

// One member's value: a string's unescaped text (kept by the document) or a number's nearest
// double; 16 bytes, as a document holds several per glyph and kerning pair.
class InputValue {
    union {
        double number_ = 0;
        const char* text_;
    };
    std::uint64_t size_ : 48 = 0;

  public:
    bool present : 1 = false;
    JsonKind kind : 8 = JsonKind::Null;

    void setNumber(double number) { number_ = number; }
    void setText(std::string_view text) {
        text_ = text.data();
        size_ = text.size();
    }
    // Meaningful for a Number or a String only.
    double number() const { return number_; }
    std::string_view text() const { return {text_, static_cast<std::size_t>(size_)}; }
    bool isString() const { return present && kind == JsonKind::String; }
};
static_assert(sizeof(InputValue) == 16);

// A coordinate or point member of a path command: absent, not a number or object, or read.
struct CoordinateInput {
    bool present = false;
    JsonKind kind = JsonKind::Null;
    double value = 0;
};

struct PointInput {
    bool present = false;
    JsonKind kind = JsonKind::Null;
    CoordinateInput x, y;
};

struct PathCommandInput {
    enum class Type : std::uint8_t { None, MoveTo, LineTo, CurveTo, ClosePath };
    JsonKind kind = JsonKind::Object;  // the command itself must be an object
    Type type = Type::None;            // None for an absent, unknown or non-text "type"
    PointInput point, control1, control2;
};

// Compiles a drawn outline into its glyph form; throws the Failure that the outline meets.
using OutlineCompiler = std::function<void(const Outline&, GlyphForm&)>;

// A glyph's "fontPath" is drawn and compiled as it is read, so no outline is kept: the glyph
// form, or the failure that drawing or compiling met first, which font building raises in its
// turn.
struct GlyphInput {
    JsonKind kind = JsonKind::Object;  // the glyph itself must be an object
    InputValue name, unicode, advanceWidth, leftSideBearing;
    bool hasFontPath = false;
    JsonKind fontPathKind = JsonKind::Null;
    GlyphForm form;
    std::optional<Failure> pathFailure;
};

struct PairInput {
    JsonKind kind = JsonKind::Object;  // the pair itself must be an object
    InputValue leftGlyph, rightGlyph, value;
};

}  // namespace inkpress
