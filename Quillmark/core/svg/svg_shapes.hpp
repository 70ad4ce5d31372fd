#pragma once

// The outlines of SVG's shape elements (path, rect, circle, ellipse, line, polyline, polygon) in
// their own user space, as absolute moveTo, lineTo, curveTo and closePath commands.

#include <string_view>
#include <vector>

#include "Quillmark/core/model/path_command.hpp"
#include "Quillmark/core/svg/svg_length.hpp"
#include "Quillmark/core/svg/xml_document.hpp"

namespace quillmark::core {

bool isShapeElement(std::string_view localName);

// The shape's outline (closed shapes run clockwise on screen); nothing when it draws nothing.
std::vector<PathCommand> shapeOutline(const XmlDocument::Element& element,
                                      const SvgViewport& viewport);

}  // namespace quillmark::core
