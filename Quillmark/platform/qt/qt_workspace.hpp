#pragma once

#include "Quillmark/platform/workspace.hpp"

namespace quillmark::platform::qt {

// The desktop through the freedesktop file manager interface (ShowItems on the session bus),
// falling back to opening the file's folder; web addresses through QDesktopServices.
class QtWorkspace : public Workspace {
  public:
    bool revealFile(const std::string& path) override;
    bool openUrl(const std::string& url) override;
};

}  // namespace quillmark::platform::qt
