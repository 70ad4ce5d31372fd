// The items of a Qt drag as the SVG drop target sees them: which are SVG files, and where.
#pragma once

#include <vector>

#include "Quillmark/core/drop/svg_drop_delegate.hpp"

class QDragMoveEvent;
class QDropEvent;
class QMimeData;

namespace quillmark::ui {

std::vector<core::SVGDropDelegate::Item> svgDropItems(const QMimeData* data);

// For a view's drag enter and move events: takes drags that carry an SVG file, as a copy.
void acceptSvgDrag(QDragMoveEvent* event);
// For a view's drop event: hands the drop to the delegate; accepted (as a copy, so the source
// keeps its file) when the delegate takes it.
void performSvgDrop(QDropEvent* event, const core::SVGDropDelegate& delegate);

}  // namespace quillmark::ui
