#pragma once

#include <functional>
#include <string>

namespace quillmark::platform {

// The desktop: the file browser and the web browser. Main thread only.
class Workspace {
  public:
    virtual ~Workspace() = default;
    // Shows the file, selected, in a file-browser window. When nothing on the desktop can show
    // it (found at once, or once the folder opener has ended), notShown runs once, later, on the
    // main thread.
    virtual void revealFile(const std::string& path, std::function<void()> notShown) = 0;
    // Opens a web address in the user's browser; false when it could not be opened.
    virtual bool openUrl(const std::string& url) = 0;
};

}  // namespace quillmark::platform
