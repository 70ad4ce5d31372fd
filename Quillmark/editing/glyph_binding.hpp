// Bindings to one field of a glyph that find the glyph by its id at every read and write, so
// that the undo steps holding them never write to another glyph; once it is gone they read a
// neutral value and write nothing.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "Quillmark/core/document/project_manager.hpp"
#include "Quillmark/core/model/glyph.hpp"
#include "Quillmark/ui/binding.hpp"

namespace quillmark::editing {

using GlyphMetricRead = double (core::Glyph::*)() const;
// An assignment through the metric rules (setLeftSideBearing, setScale, ...).
using GlyphMetricAssign = void (core::Glyph::*)(double);

inline std::function<void(double)> glyphMetricSetter(core::ProjectManager& manager,
                                                     core::Uuid glyphId, GlyphMetricAssign assign) {
    return manager.glyphValueSetter(
        glyphId, [assign](core::Glyph& glyph, double value) { (glyph.*assign)(value); });
}

inline ui::Binding<double> glyphMetricBinding(core::ProjectManager& manager, core::Uuid glyphId,
                                              GlyphMetricRead read, GlyphMetricAssign assign) {
    return {[&manager, glyphId, read] {
                const core::Glyph* glyph = manager.findGlyph(glyphId);
                return glyph ? (glyph->*read)() : 0.0;
            },
            glyphMetricSetter(manager, glyphId, assign)};
}

inline ui::Binding<std::optional<std::string>> glyphCharacterBinding(core::ProjectManager& manager,
                                                                     core::Uuid glyphId) {
    return {[&manager, glyphId]() -> std::optional<std::string> {
                const core::Glyph* glyph = manager.findGlyph(glyphId);
                return glyph ? glyph->unicode : std::nullopt;
            },
            manager.glyphCharacterSetter(glyphId)};
}

}  // namespace quillmark::editing
