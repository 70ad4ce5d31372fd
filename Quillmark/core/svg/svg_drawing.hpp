#pragma once

// What an SVG document draws, as one outline for a font: the filled and stroked shapes reached
// through groups, switches, nested viewports and `use`, every transform applied, each shape's
// contours oriented for the nonzero rule, in the root's user units. What a font cannot hold is
// named, never silently changed.

#include <string>
#include <vector>

#include "Quillmark/core/model/path_command.hpp"
#include "Quillmark/core/svg/xml_document.hpp"

namespace quillmark::core {

struct SvgDrawing {
    std::vector<PathCommand> outline;
    // What the drawing holds that the outline leaves out or changes, one entry per kind:
    // "clip paths", "masks", "text", "images", "filters", "white shapes kept as ink".
    std::vector<std::string> omissions;
    // Set when the document was refused (a `use` cycle, too many elements drawn, too deep):
    // then the outline is empty.
    std::string error;

    struct Limits {
        std::uint32_t maxDrawnElements = 200000;  // `use` instances included
        std::uint32_t maxUseNesting = 32;
        std::uint32_t maxDepth = 512;
        std::size_t maxCommands = 1000000;
    };

    static SvgDrawing draw(const XmlDocument& document, const Limits& limits);
    static SvgDrawing draw(const XmlDocument& document) { return draw(document, Limits{}); }
};

}  // namespace quillmark::core
