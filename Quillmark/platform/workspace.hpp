#pragma once

#include <string>

namespace quillmark::platform {

// The desktop: the file browser and the web browser. Main thread only.
class Workspace {
  public:
    virtual ~Workspace() = default;
    // Shows the file, selected, in a file-browser window; false when nothing could be shown.
    virtual bool revealFile(const std::string& path) = 0;
    // Opens a web address in the user's browser; false when it could not be opened.
    virtual bool openUrl(const std::string& url) = 0;
};

}  // namespace quillmark::platform
