// The integer field: texts read as base-10, 64-bit signed integers; values shown in decimal.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Quillmark/ui/number_text.hpp"
#include "Quillmark/ui/undoable_number_field.hpp"

namespace quillmark::ui {

struct IntFieldTraits {
    using Value = std::int64_t;
    static std::optional<Value> parse(const std::string& text) { return parseInt64Text(text); }
    static std::string format(Value value) { return std::to_string(value); }
};

using UndoableIntField = UndoableNumberField<IntFieldTraits>;

}  // namespace quillmark::ui
