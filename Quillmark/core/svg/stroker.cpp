#include "Quillmark/core/svg/stroker.hpp"

namespace quillmark::core {

std::vector<PathCommand> outlineStroke(std::span<const PathCommand>, const StrokeStyle&, double) {
    return {};
}

}  // namespace quillmark::core
