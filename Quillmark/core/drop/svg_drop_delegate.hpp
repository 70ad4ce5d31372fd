// The drop target for SVG files: copies each dropped file into a folder of its own (named with a
// fresh UUID) in the temporary directory, imports the copies on the main queue and removes the
// folders once the import has read them.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Quillmark/platform/background_executor.hpp"
#include "Quillmark/platform/main_queue.hpp"

namespace quillmark::core {

class ProjectManager;

class SVGDropDelegate {
  public:
    // One item of a drop, as the view found it.
    struct Item {
        bool conformsToSVG = false;
        // The file the item delivers for the SVG type; absent when it delivers none.
        std::optional<std::filesystem::path> file;
    };

    using LogSink = std::function<void(const std::string& line)>;

    struct Services {
        ProjectManager& projectManager;
        platform::MainQueue& mainQueue;
        // Where the copies are made (the system queues of the drop).
        platform::BackgroundExecutor& background;
        // Empty: the user's temporary directory.
        std::filesystem::path temporaryDirectory = {};
        LogSink log = {};  // empty: standard output
    };

    explicit SVGDropDelegate(Services services);

    // True when at least one item conforms to the SVG type.
    static bool validateDrop(const std::vector<Item>& items);
    // False, doing nothing, without an SVG item; otherwise starts the copies and returns true at
    // once. The import and the clean-up follow on the main queue.
    bool performDrop(const std::vector<Item>& items) const;

  private:
    Services services_;
};

}  // namespace quillmark::core
