#pragma once

#include <QString>

#include "Quillmark/platform/workspace.hpp"

namespace quillmark::platform::qt {

// The desktop through the freedesktop file manager interface (ShowItems on the session bus),
// falling back to opening the file's folder with the desktop's opener; web addresses through the
// same opener. The opener's exit status says whether anything could open what it was given.
class QtWorkspace : public Workspace {
  public:
    // opener: the program that opens the folder or address given as its one argument.
    explicit QtWorkspace(QString opener = QStringLiteral("xdg-open"));

    void revealFile(const std::string& path, Done done) override;
    void openUrl(const std::string& url, Done done) override;

  private:
    QString opener_;
};

}  // namespace quillmark::platform::qt
