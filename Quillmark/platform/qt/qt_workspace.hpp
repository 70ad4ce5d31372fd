#pragma once

#include <QString>

#include "Quillmark/platform/workspace.hpp"

namespace quillmark::platform::qt {

// The desktop through the freedesktop file manager interface (ShowItems on the session bus),
// falling back to opening the file's folder with the desktop's folder opener, whose exit status
// says whether anything could; web addresses through QDesktopServices.
class QtWorkspace : public Workspace {
  public:
    // folderOpener: the program that opens a folder given as its one argument.
    explicit QtWorkspace(QString folderOpener = QStringLiteral("xdg-open"));

    void revealFile(const std::string& path, std::function<void()> notShown) override;
    bool openUrl(const std::string& url) override;

  private:
    QString folderOpener_;
};

}  // namespace quillmark::platform::qt
