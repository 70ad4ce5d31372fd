// One finding of the pre-export check, with its severity and the one-click fix it may offer.
#pragma once

#include <optional>
#include <string>

#include "Quillmark/core/model/uuid.hpp"

namespace quillmark::core {

struct ExportWarning {
    enum class Severity { critical, warning, info };
    enum class FixAction { addSpace, addNotdef };

    Uuid id;
    std::string title;
    std::string message;
    Severity severity = Severity::info;
    std::optional<FixAction> fixAction;
};

}  // namespace quillmark::core
