// One sample text of the preview panel's menu, and the fixed list of them.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "Quillmark/core/model/uuid.hpp"

namespace quillmark::preview {

struct TextPreset {
    core::Uuid id;
    std::string name;
    std::string text;

    bool operator==(const TextPreset&) const = default;

    // The eleven presets in menu order; built on first use and kept (ids included) for the life
    // of the process.
    static const std::vector<TextPreset>& presets();
};

}  // namespace quillmark::preview

template <>
struct std::hash<quillmark::preview::TextPreset> {
    std::size_t operator()(const quillmark::preview::TextPreset& preset) const noexcept;
};
