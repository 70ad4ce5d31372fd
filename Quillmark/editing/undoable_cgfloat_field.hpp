// The floating-point field: texts read as strtod reads them in the C locale; values shown with
// "%.0f". Infinities and not-a-number read from a text are refused: the document holds only
// finite numbers.
#pragma once

#include <cmath>
#include <optional>
#include <string>

#include "Quillmark/editing/number_text.hpp"
#include "Quillmark/editing/undoable_number_field.hpp"

namespace quillmark::ui {

struct CGFloatFieldTraits {
    using Value = double;
    static std::optional<Value> parse(const std::string& text) {
        const std::optional<double> number = parseCGFloatText(text);
        if (number && !std::isfinite(*number)) {
            return std::nullopt;
        }
        return number;
    }
    static std::string format(Value value) { return formatCGFloatText(value); }
};

using UndoableCGFloatField = UndoableNumberField<CGFloatFieldTraits>;

}  // namespace quillmark::ui
