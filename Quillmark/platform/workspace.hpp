#pragma once

#include <functional>
#include <string>

namespace quillmark::platform {

// The desktop: the file browser and the web browser. Main thread only.
class Workspace {
  public:
    // Runs once, later, on the main thread, when an attempt has ended: true when something on the
    // desktop took the request, false when nothing could (found at once, or from the opener's
    // exit status). Nothing waits for it meanwhile.
    using Done = std::function<void(bool)>;

    virtual ~Workspace() = default;
    // Shows the file, selected, in a file-browser window.
    virtual void revealFile(const std::string& path, Done done) = 0;
    // Opens a web address in the user's browser; an address that does not parse is not opened.
    virtual void openUrl(const std::string& url, Done done) = 0;
};

}  // namespace quillmark::platform
