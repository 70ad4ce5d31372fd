// The floating-point field: texts read as strtod reads them in the C locale; values shown with
// "%.0f". Infinities and not-a-number read from a text are refused: the document holds only
// finite numbers.
#pragma once

#include <cmath>
#include <optional>
#include <string>

#include "Quillmark/ui/number_text.hpp"
#include "Quillmark/ui/undoable_number_field.hpp"

namespace quillmark::ui {

struct DecimalFieldTraits {
    using Value = double;
    static std::optional<Value> parse(const std::string& text) {
        const std::optional<double> number = parseDecimalText(text);
        if (number && !std::isfinite(*number)) {
            return std::nullopt;
        }
        return number;
    }
    static std::string format(Value value) { return formatDecimalText(value); }
};

using UndoableDecimalField = UndoableNumberField<DecimalFieldTraits>;

}  // namespace quillmark::ui
