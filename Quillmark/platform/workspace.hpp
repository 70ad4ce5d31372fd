#pragma once

#include <functional>
#include <optional>
#include <string>

namespace quillmark::platform {

// The desktop: the file browser and the web browser. Main thread only.
class Workspace {
  public:
    // How an attempt ended.
    struct Outcome {
        enum class Kind {
            taken,           // something on the desktop took the request
            nothingCanOpen,  // nothing could be asked: no opener, or an address that does not parse
            openerFailed,    // the opener ran and ended with a failure
        };
        Kind kind = Kind::taken;
        // The opener's exit status when it failed; none when it stopped on a signal.
        std::optional<int> exitStatus;

        static Outcome taken() { return {}; }
        static Outcome nothingCanOpen() { return {Kind::nothingCanOpen, std::nullopt}; }
        static Outcome openerFailed(std::optional<int> status) {
            return {Kind::openerFailed, status};
        }
        bool wasTaken() const { return kind == Kind::taken; }
    };

    // Runs once, later, on the main thread, when an attempt has ended (found at once, or from the
    // opener's exit). Nothing waits for it meanwhile.
    using Done = std::function<void(const Outcome&)>;

    virtual ~Workspace() = default;
    // Shows the file, selected, in a file-browser window.
    virtual void revealFile(const std::string& path, Done done) = 0;
    // Opens a web address in the user's browser; an address that does not parse is not opened.
    virtual void openUrl(const std::string& url, Done done) = 0;
};

}  // namespace quillmark::platform
