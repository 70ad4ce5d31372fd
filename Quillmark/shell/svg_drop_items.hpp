// The items of a Qt drag as the SVG drop target sees them: which are SVG files, and where.
#pragma once

#include <vector>

#include "Quillmark/core/drop/svg_drop_delegate.hpp"

class QMimeData;

namespace quillmark::ui {

std::vector<core::SVGDropDelegate::Item> svgDropItems(const QMimeData* data);

}  // namespace quillmark::ui
