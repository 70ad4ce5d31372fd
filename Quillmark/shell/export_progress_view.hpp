// The window-modal sheet shown while an export runs: a spinner and a running message, then the
// result with the buttons that close it. It has no cancel: while the export runs nothing closes
// it; once the result shows, Escape and the window's close act as Done (or OK).
#pragma once

#include <QDialog>
#include <string>

#include "Quillmark/core/document/export_status.hpp"
#include "Quillmark/platform/workspace.hpp"
#include "Quillmark/ui/binding.hpp"

class QLabel;
class QPushButton;
class QStackedWidget;

namespace quillmark::shell {

class ExportProgressView : public QDialog {
    Q_OBJECT

  public:
    ExportProgressView(ui::Binding<bool> isExporting, ui::Binding<core::ExportStatus> exportStatus,
                       platform::Workspace& workspace, QWidget* parent = nullptr);

    // The values the presenting window passes; refresh() shows them.
    void setFontName(std::string fontName) { fontName_ = std::move(fontName); }
    void setOutputFormat(std::string outputFormat) { outputFormat_ = std::move(outputFormat); }

    // Re-reads the bound status and shows it.
    void refresh();

    std::string statusMessage() const;
    // Reveals the written file, selected, in the desktop's file manager; where nothing can, an
    // alert says what happened and gives the folder's path. One attempt at a time: while one
    // runs, Show in Folder is disabled, its focus stays in its place, and the sheet has a busy
    // cursor.
    void showInFolder(const std::string& path);
    bool revealing() const { return revealing_; }

    QLabel* titleLabel() const { return title_; }
    QLabel* messageLabel() const { return message_; }

    // Escape and the window manager's close (its button, Alt+F4), which QDialog routes here: Done
    // once the result shows, nothing while the export runs.
    void reject() override;

  private:
    bool resultShown() const;
    void finish();
    // hadFocus: Show in Folder had the focus when the attempt began.
    void revealEnded(const platform::Workspace::Outcome& outcome, const QString& folder,
                     bool hadFocus);

    ui::Binding<bool> isExporting_;
    ui::Binding<core::ExportStatus> exportStatus_;
    platform::Workspace& workspace_;
    std::string fontName_;
    std::string outputFormat_;
    bool revealing_ = false;

    QStackedWidget* icon_;
    QLabel* title_;
    QLabel* message_;
    QPushButton* showInFolderButton_;
    QPushButton* doneButton_;
    QPushButton* okButton_;
};

}  // namespace quillmark::shell
