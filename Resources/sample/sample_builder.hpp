// The sample project shipped as Resources/Sample.fontproj: capitals A-Z drawn on a 5 by 7 grid,
// a space, a .notdef and a few kerning pairs, built through the document controller.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "Quillmark/core/document/project_manager.hpp"

namespace quillmark::sample {

// Writes one SVG file per capital letter into folder (A.svg ... Z.svg).
void writeLetterSvgs(const std::filesystem::path& folder);

// The path data of one letter: one rectangle per run of filled grid cells.
std::string letterPathData(char letter);

// Imports folder's A.svg ... Z.svg into the controller's document and completes the sample:
// names, the space and .notdef glyphs, and the kerning pairs. runQueues runs the controller's
// background and main queues until the import has landed.
void buildSample(core::ProjectManager& manager, const std::filesystem::path& folder,
                 const std::function<void()>& runQueues);

}  // namespace quillmark::sample
