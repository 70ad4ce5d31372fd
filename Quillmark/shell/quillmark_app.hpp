// The application: the one main window over the one document controller, and the menu commands
// through which the user creates, imports, saves, opens and exports projects, undoes and redoes,
// works on the glyph selection and reaches the help page and the licence notices.
#pragma once

#include <QObject>
#include <QPointer>
#include <cstddef>
#include <functional>
#include <memory>

#include "Quillmark/shell/licenses_view.hpp"
#include "Quillmark/ui/view_environment.hpp"

class QAction;
class QMenu;

namespace quillmark::core {
class ProjectManager;
class RecentProjectsManager;
}  // namespace quillmark::core

namespace quillmark::ui {
class DialogFocusReturn;
class EditingKeyGuard;
}  // namespace quillmark::ui

namespace quillmark::shell {

class MainWindow;

class QuillmarkApp : public QObject {
  public:
    // The product's help page.
    static constexpr const char* helpPageAddress = "https://quillmark.app/help/";

    struct Services {
        core::ProjectManager& projectManager;
        core::RecentProjectsManager& recentProjects;
        platform::Workspace& workspace;
        const core::SVGDropDelegate& dropDelegate;
        core::ResourceLocations resources;
    };

    explicit QuillmarkApp(Services services);
    ~QuillmarkApp() override;

    MainWindow& window() const { return *window_; }
    ui::ProjectManagerBridge& bridge() const { return *bridge_; }

    // The menu commands.
    void performUndoOrRedo(bool redo);
    // Opens the help page in the browser; where nothing can, an alert says what happened and
    // gives its address. One attempt at a time: while one runs, the command is disabled.
    void openHelpPage();
    bool helpOpening() const { return helpOpening_; }
    void showLicensesSheet();
    void clearRecentProjects();

    bool showLicenses() const { return showLicenses_; }
    LicensesView* licensesSheet() const { return licensesSheet_; }

    // Recomputes the disabled states and the Open Recent submenu.
    void refreshCommands();

    // The menu item with this title (the menus are built once; tests and the window use them).
    QAction* command(const QString& title) const;
    QMenu* openRecentMenu() const { return openRecentMenu_; }

  private:
    void installCommands();
    // Runs open once modified work may give way to another project (the question answered).
    void afterAsking(std::function<void()> open);
    void rebuildOpenRecentMenu();
    void scheduleRefresh();

    core::ProjectManager& projectManager_;
    core::RecentProjectsManager& recentProjects_;
    core::ResourceLocations resources_;
    std::unique_ptr<ui::ProjectManagerBridge> bridge_;
    std::unique_ptr<ui::EditingKeyGuard> keyGuard_;
    std::unique_ptr<ui::DialogFocusReturn> focusReturn_;  // every dialog gives the focus back
    std::unique_ptr<MainWindow> window_;
    bool showLicenses_ = false;
    bool helpOpening_ = false;
    QPointer<LicensesView> licensesSheet_;
    QMenu* openRecentMenu_ = nullptr;
    std::size_t recentObserverId_ = 0;
    std::size_t undoObserverId_ = 0;
    bool refreshPending_ = false;
};

}  // namespace quillmark::shell
