// What the window's views share: the document controller (as Qt sees it), the desktop, the drop
// target for SVG files and the application's resource places.
#pragma once

#include "Quillmark/core/document/resource_locations.hpp"

namespace quillmark::core {
class SVGDropDelegate;
}
namespace quillmark::platform {
class Workspace;
}

namespace quillmark::ui {

class ProjectManagerBridge;

struct ViewEnvironment {
    ProjectManagerBridge& projectManager;
    platform::Workspace& workspace;
    const core::SVGDropDelegate& dropDelegate;
    core::ResourceLocations resources;
};

}  // namespace quillmark::ui
