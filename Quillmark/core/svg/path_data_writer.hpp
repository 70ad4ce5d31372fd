#pragma once

// Writes outline commands as SVG path data: absolute M, L, C and Z, each number in its shortest
// form that reads back as the same double.

#include <span>
#include <string>

#include "Quillmark/core/model/path_command.hpp"

namespace quillmark::core {

std::string writePathData(std::span<const PathCommand> commands);

}  // namespace quillmark::core
