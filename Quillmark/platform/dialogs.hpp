#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quillmark::platform {

// A file-choosing panel for opening: files only, never folders.
struct OpenPanelRequest {
    std::string message;                         // the panel's prompt, e.g. "Open font project"
    std::vector<std::string> allowedExtensions;  // without dots, e.g. {"svg"}; empty allows all
    bool allowsMultipleSelection = false;
    std::string kindName = "Files";  // what the panel's filter calls files of those extensions
    std::string folder = {};         // where the panel starts; empty: the home folder
};

// One entry of a save panel's format popup; choosing it only changes the file extension.
struct FormatOption {
    std::string title;      // e.g. "OpenType (.otf)"
    std::string extension;  // without the dot, e.g. "otf"
};

// The optional accessory of a save panel: a labelled popup of formats.
struct FormatPopup {
    std::string label = "Format:";
    std::vector<FormatOption> options;
    int selectedIndex = 0;
};

// A file-choosing panel for saving. With a format popup, the allowed extension is the selected
// option's and allowedExtensions is not used.
struct SavePanelRequest {
    std::string message;
    std::string suggestedName;  // the name field's initial text
    std::vector<std::string> allowedExtensions;
    std::optional<FormatPopup> formatPopup;
    std::string kindName = "Files";  // what the panel's filter calls files of those extensions
    std::string folder = {};         // where the panel starts; empty: the home folder
};

struct SavePanelResult {
    std::string path;      // absolute, ending in the allowed extension
    int formatIndex = -1;  // the popup's selected option, -1 without a popup
};

enum class AlertStyle { informational, warning, critical };

struct AlertRequest {
    AlertStyle style = AlertStyle::informational;
    std::string title;                 // the alert's message text
    std::string message;               // its informative text
    std::vector<std::string> buttons;  // in order; the first is the default; empty means {"OK"}
    // The button Escape and closing the alert answer; absent: "Cancel" when there is one, else
    // the last.
    std::optional<std::size_t> escapeButton;
};

// Panels and alerts. Each call returns at once; the completion runs later, once, on the main
// thread. Main thread only.
class Dialogs {
  public:
    // Chosen absolute paths in the panel's order, or nullopt when cancelled.
    using OpenCompletion = std::function<void(std::optional<std::vector<std::string>>)>;
    // The chosen destination, or nullopt when cancelled.
    using SaveCompletion = std::function<void(std::optional<SavePanelResult>)>;
    // The index of the button that ended the alert.
    using AlertCompletion = std::function<void(int buttonIndex)>;

    virtual ~Dialogs() = default;
    virtual void showOpenPanel(OpenPanelRequest request, OpenCompletion completion) = 0;
    virtual void showSavePanel(SavePanelRequest request, SaveCompletion completion) = 0;
    virtual void showAlert(AlertRequest request, AlertCompletion completion) = 0;
};

// How a save panel enforces its extension on a typed name: kept when it already ends in
// ".extension", the last extension swapped when it is one of replaceable, otherwise appended
// ("v1.2" with "otf" gives "v1.2.otf").
std::string withExtension(const std::string& name, const std::string& extension,
                          const std::vector<std::string>& replaceable = {});

}  // namespace quillmark::platform
