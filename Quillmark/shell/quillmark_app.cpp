/*
 * Builds the main window over a bridge to the project manager, puts the File, Edit, View and Help
 * menus on its menu bar, and keeps each command's enabled and checked state in step with the
 * project. Each command is a QAction whose object name is its translated title, and command()
 * finds it again by that name. installCommands must therefore run before any connection or refresh
 * looks an action up. The bridge's changed signal refreshes at once, while the recent-projects and
 * undo observers go through scheduleRefresh, which folds a burst of notices into one queued
 * refresh. Commands that would replace the open project run through afterAsking, so the manager
 * can first ask about unsaved changes.
 */
#include "Quillmark/shell/quillmark_app.hpp"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QUrl>
#include <filesystem>
#include <functional>

#include "Quillmark/core/document/project_manager.hpp"
#include "Quillmark/core/recent/recent_projects_manager.hpp"
#include "Quillmark/platform/workspace.hpp"
#include "Quillmark/shell/licenses_view.hpp"
#include "Quillmark/shell/main_window.hpp"
#include "Quillmark/shell/not_opened_alert.hpp"
#include "Quillmark/ui/dialog_focus_return.hpp"
#include "Quillmark/ui/editing_key_guard.hpp"
#include "Quillmark/ui/menu_text.hpp"
#include "Quillmark/ui/project_manager_bridge.hpp"

namespace quillmark::shell {

namespace {

// The desktop's own keys for a standard command; where it has none (Save As and Quit on several
// desktops), the given key.
QList<QKeySequence> standardKeys(QKeySequence::StandardKey key, const QKeySequence& fallback = {}) {
    // keyBindings may return an empty list. The fallback is added only then, and only if one was
    // given. So a desktop with no Quit binding gets Ctrl+Q, while a command with no fallback is
    // left without a key.
    QList<QKeySequence> keys = QKeySequence::keyBindings(key);
    if (keys.isEmpty() && !fallback.isEmpty()) {
        keys.append(fallback);
    }
    return keys;
}

}  // namespace

// The bridge is built over the same project manager before the body runs, because the window's
// environment below takes *bridge_.
QuillmarkApp::QuillmarkApp(Services services)
    : projectManager_(services.projectManager),
      recentProjects_(services.recentProjects),
      resources_(services.resources),
      bridge_(std::make_unique<ui::ProjectManagerBridge>(services.projectManager)),
      keyGuard_(std::make_unique<ui::EditingKeyGuard>()),
      focusReturn_(std::make_unique<ui::DialogFocusReturn>()) {
    // The window has to exist before installCommands, which builds every menu on the window's menu
    // bar.
    window_ = std::make_unique<MainWindow>(ui::ViewEnvironment{
        *bridge_, services.workspace, services.dropDelegate, services.resources});
    // The menus are built before the connections and the first refresh, because those look actions
    // up by title and would find nothing earlier.
    installCommands();

    // Bridge changes refresh the commands right away, not through the queued path.
    connect(bridge_.get(), &ui::ProjectManagerBridge::changed, this, [this] { refreshCommands(); });
    // The grid's state also comes back with the window's stored frame.
    connect(window_.get(), &MainWindow::glyphGridShownChanged, this,
            [this](bool shown) { command(tr("Show Glyph Grid"))->setChecked(shown); });
    // The observer ids are kept so the destructor can remove both lambdas, which capture this.
    recentObserverId_ = recentProjects_.addChangedObserver([this] { scheduleRefresh(); });
    // A step filed by an editor announces nothing on the controller; Undo must still follow it.
    undoObserverId_ = projectManager_.undoManager().addObserver(
        [this](platform::UndoManager::Event) { scheduleRefresh(); });
    // Sets every enabled and checked state before the window is first shown.
    refreshCommands();
}

// The observers are removed first, so no later notice reaches this object while it is being
// destroyed.
QuillmarkApp::~QuillmarkApp() {
    recentProjects_.removeObserver(recentObserverId_);
    projectManager_.undoManager().removeObserver(undoObserverId_);
    // licensesSheet_ is a QPointer and reads null once the sheet has been destroyed, so in that
    // case this deletes nothing.
    delete licensesSheet_;
}

void QuillmarkApp::installCommands() {
    QMenuBar* bar = window_->menuBar();
    core::ProjectManager& manager = projectManager_;
    // Each action's object name is set to its title, which is the name command() searches for. A
    // title used in a lookup must be the same translated string passed here.
    auto add = [this](QMenu* menu, const QString& title, const QList<QKeySequence>& keys,
                      std::function<void()> action) {
        QAction* item = menu->addAction(title);
        item->setObjectName(title);
        item->setShortcuts(keys);
        connect(item, &QAction::triggered, this, [action] { action(); });
        return item;
    };

    QMenu* file = bar->addMenu(tr("&File"));
    // New goes through afterAsking, so the project is replaced only after the user agrees to drop
    // modified work.
    add(file, tr("New Project"),
        standardKeys(QKeySequence::New, QKeySequence(Qt::CTRL | Qt::Key_N)),
        [this] { afterAsking([this] { projectManager_.newProject(); }); });
    add(file, tr("Import SVG..."), {QKeySequence(Qt::CTRL | Qt::Key_I)},
        [&manager] { manager.importSVGs(); });
    file->addSeparator();
    add(file, tr("Save"), standardKeys(QKeySequence::Save, QKeySequence(Qt::CTRL | Qt::Key_S)),
        [&manager] { manager.saveProject(); });
    add(file, tr("Save As..."),
        standardKeys(QKeySequence::SaveAs, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)),
        [&manager] { manager.saveProjectAs(); });
    // Open is guarded the same way as New.
    add(file, tr("Open Project..."),
        standardKeys(QKeySequence::Open, QKeySequence(Qt::CTRL | Qt::Key_O)),
        [this] { afterAsking([this] { projectManager_.openProject(); }); });
    // The submenu starts empty and is refilled by rebuildOpenRecentMenu on every refresh. Its own
    // action is named so command() can reach it too.
    openRecentMenu_ = file->addMenu(tr("Open Recent"));
    openRecentMenu_->menuAction()->setObjectName(tr("Open Recent"));
    file->addSeparator();
    add(file, tr("Export Font..."), {QKeySequence(Qt::CTRL | Qt::Key_E)},
        [&manager] { manager.requestExport(); });
    // The desktop has no application menu: Quit closes the File menu, as Qt programs do.
    file->addSeparator();
    // Quit closes the main window and does not call any application-exit function directly.
    add(file, tr("Quit"), standardKeys(QKeySequence::Quit, QKeySequence(Qt::CTRL | Qt::Key_Q)),
        [this] { window_->close(); });

    QMenu* edit = bar->addMenu(tr("&Edit"));
    add(edit, tr("Undo"), standardKeys(QKeySequence::Undo, QKeySequence(Qt::CTRL | Qt::Key_Z)),
        [this] { performUndoOrRedo(false); });
    add(edit, tr("Redo"),
        standardKeys(QKeySequence::Redo, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)),
        [this] { performUndoOrRedo(true); });
    edit->addSeparator();
    add(edit, tr("Select All Glyphs"), {}, [&manager] { manager.selectAllGlyphs(); });
    add(edit, tr("Clear Selection"), {QKeySequence(Qt::CTRL | Qt::Key_Escape)},
        [&manager] { manager.clearSelection(); });
    edit->addSeparator();
    // Ctrl+Backspace deletes a word in a text field; the Delete key deletes the selected glyphs
    // where the glyph grid has the focus (the key guard keeps it there).
    add(edit, tr("Delete Selected"), {QKeySequence(Qt::Key_Delete)},
        [&manager] { manager.deleteSelectedGlyphs(); });

    // The glyph tab's grid column: hidden and shown again, it keeps its width. F9 is the
    // desktop's usual key for a side pane, and no text field edits with it.
    QMenu* view = bar->addMenu(tr("&View"));
    // Qt flips a checkable action's state before it emits triggered, so this handler reads the new
    // state and passes it on to the window.
    QAction* grid = add(view, tr("Show Glyph Grid"), {QKeySequence(Qt::Key_F9)}, [this] {
        window_->setGlyphGridShown(command(tr("Show Glyph Grid"))->isChecked());
    });
    // The checkable flag is set on the action that add returned, after its connection was made.
    grid->setCheckable(true);

    QMenu* help = bar->addMenu(tr("&Help"));
    add(help, tr("Quillmark Help"),
        standardKeys(QKeySequence::HelpContents, QKeySequence(Qt::Key_F1)),
        [this] { openHelpPage(); });
    help->addSeparator();
    add(help, tr("Third-Party Licenses..."), {}, [this] { showLicensesSheet(); });
}

// findChild searches the menu bar's descendants, including the menus, by object name and returns
// null when no action matches. Callers use the result directly, so every title must match one
// given in installCommands.
QAction* QuillmarkApp::command(const QString& title) const {
    return window_->menuBar()->findChild<QAction*>(title);
}

// Several notices that arrive before the event loop runs lead to one refresh. The flag is cleared
// before refreshCommands runs, so a change made during the refresh queues another one.
void QuillmarkApp::scheduleRefresh() {
    if (refreshPending_) {
        return;
    }
    refreshPending_ = true;
    // The queued call runs only after the current call chain has returned to the event loop, not
    // inside the observer's own callback.
    QMetaObject::invokeMethod(
        this,
        [this] {
            refreshPending_ = false;
            refreshCommands();
        },
        Qt::QueuedConnection);
}

// Export, Select All and the grid toggle need at least one glyph. Clear Selection and Delete need
// a selection. Undo and Redo follow the undo manager.
void QuillmarkApp::refreshCommands() {
    const bool noGlyphs = projectManager_.currentProject().glyphs.empty();
    const bool noSelection = projectManager_.selectedGlyphIds().empty();
    const platform::UndoManager& undo = projectManager_.undoManager();
    command(tr("Export Font..."))->setEnabled(!noGlyphs);
    command(tr("Undo"))->setEnabled(undo.canUndo());
    command(tr("Redo"))->setEnabled(undo.canRedo());
    command(tr("Select All Glyphs"))->setEnabled(!noGlyphs);
    command(tr("Clear Selection"))->setEnabled(!noSelection);
    command(tr("Delete Selected"))->setEnabled(!noSelection);
    QAction* grid = command(tr("Show Glyph Grid"));
    // The grid toggle is enabled only when there are glyphs and tab 0 is selected, but its check
    // mark always follows the window.
    grid->setEnabled(!noGlyphs && projectManager_.selectedTab() == 0);
    grid->setChecked(window_->glyphGridShown());
    // The submenu is rebuilt on every refresh, so it reflects the recent list as it is now.
    rebuildOpenRecentMenu();
}

void QuillmarkApp::rebuildOpenRecentMenu() {
    // clear() removes every action from the menu, including the Clear item added last time.
    openRecentMenu_->clear();
    const std::vector<std::string>& recent = recentProjects_.recentProjects();
    // An empty list shows only a disabled placeholder, with no separator and no Clear item.
    if (recent.empty()) {
        QAction* none = openRecentMenu_->addAction(tr("No Recent Projects"));
        none->setEnabled(false);
        return;
    }
    for (const std::string& path : recent) {
        // The title is the path's stem, without folders or extension, so "/fonts/Serif.qproj" is
        // listed as "Serif".
        const QString title = QString::fromStdString(std::filesystem::path(path).stem().string());
        QAction* item = openRecentMenu_->addAction(ui::verbatimMenuText(title));
        // The path is captured by value, so each item opens the path it was built with.
        connect(item, &QAction::triggered, this, [this, path] {
            afterAsking([this, path] { projectManager_.openRecentProject(path); });
        });
    }
    openRecentMenu_->addSeparator();
    QAction* clear = openRecentMenu_->addAction(tr("Clear Recent Projects"));
    connect(clear, &QAction::triggered, this, [this] { clearRecentProjects(); });
}

// The open action is moved into the confirmation callback and runs only if the answer is true. It
// may run after this function has returned.
void QuillmarkApp::afterAsking(std::function<void()> open) {
    projectManager_.confirmDroppingChanges(core::ProjectManager::Dropping::openingAnother,
                                           [open = std::move(open)](bool proceed) {
                                               if (proceed) open();
                                           });
}

// This method is public and can be called directly, so it checks the undo manager itself. When
// there is nothing to undo or redo, it returns without announcing anything.
void QuillmarkApp::performUndoOrRedo(bool redo) {
    platform::UndoManager& undo = projectManager_.undoManager();
    if (redo ? !undo.canRedo() : !undo.canUndo()) {
        return;
    }
    if (redo) {
        undo.redo();
    } else {
        undo.undo();
    }
    // The step is announced after it has run, so the bridge and the refresh see the project as it
    // is after the undo or redo.
    projectManager_.announceChange();
}

void QuillmarkApp::openHelpPage() {
    // The address is parsed in StrictMode. An invalid address, or one with no scheme, makes the
    // command do nothing at all.
    const QUrl address(QString::fromLatin1(helpPageAddress), QUrl::StrictMode);
    // helpOpening_ lets only one attempt run at a time. The action stays disabled until the
    // workspace reports an outcome.
    if (helpOpening_ || !address.isValid() || address.scheme().isEmpty()) {
        return;
    }
    helpOpening_ = true;
    QAction* help = command(tr("Quillmark Help"));
    help->setEnabled(false);
    const QString text = address.toString();
    // The callback may arrive after the app or the action has been destroyed, so both are held as
    // QPointers and checked before use.
    window_->environment().workspace.openUrl(
        text.toStdString(), [self = QPointer<QuillmarkApp>(this), help = QPointer<QAction>(help),
                             text](const platform::Workspace::Outcome& outcome) {
            if (!self) return;
            self->helpOpening_ = false;
            if (help) help->setEnabled(true);
            // When nothing took the address, the alert gives the reason and the address itself, so
            // the user can open the page by hand.
            if (!outcome.wasTaken()) {
                showNotOpenedAlert(
                    self->window_.get(), QStringLiteral("helpNotOpenedAlert"),
                    tr("Could Not Open the Help Page"),
                    notOpenedReason(outcome,
                                    tr("Nothing on this computer can open a web address.")),
                    tr("The help page is at:\n") + text);
            }
        });
}

// While a sheet exists, a second request raises that sheet instead of opening another.
void QuillmarkApp::showLicensesSheet() {
    if (licensesSheet_) {
        licensesSheet_->raise();
        return;
    }
    showLicenses_ = true;
    // The sheet reads the licence file found through the resource locations and is a child of the
    // main window.
    licensesSheet_ = new LicensesView(resources_.find("THIRD_PARTY_LICENSES.txt"), window_.get());
    // When the dialog finishes, the flag is cleared and the sheet is deleted later. The QPointer
    // then reads null, so the next request builds a new sheet.
    connect(licensesSheet_, &QDialog::finished, this, [this] {
        showLicenses_ = false;
        licensesSheet_->deleteLater();
    });
    // open() shows the dialog window-modal and returns at once.
    licensesSheet_->open();
}

// The list is emptied first and then saved, so the empty list is what gets persisted.
void QuillmarkApp::clearRecentProjects() {
    recentProjects_.setRecentProjects({});
    recentProjects_.saveRecentProjects();
}

}  // namespace quillmark::shell
