// The application's one window: the fixed sidebar on the left; on the right the empty state, or
// the glyph or kerning tab, over the preview panel while the preview is on. The toolbar holds the
// title with the saved badge, the tab picker and the preview toggle; the export sheet is shown
// while an export runs.
#pragma once

#include <QMainWindow>
#include <optional>

#include "Quillmark/ui/view_environment.hpp"

class QAction;
class QButtonGroup;
class QToolButton;

namespace quillmark::exporting {
class ExportProgressView;
}

namespace quillmark::ui {

class ProjectSidebar;
class TitleView;

class MainWindow : public QMainWindow {
    Q_OBJECT

  public:
    static constexpr int sidebarWidth = 240;
    static constexpr int minTopHeight = 300;
    static constexpr int minBottomHeight = 150;

    explicit MainWindow(ViewEnvironment environment, QWidget* parent = nullptr);

    // Re-reads the controller; called on every change it announces.
    void refresh();

    bool showPreview() const { return showPreview_; }

    // "Quillmark - " and the project's name part.
    QString titleText() const;

    ProjectSidebar* sidebar() const { return sidebar_; }
    QWidget* detailContent() const { return detailContent_; }
    TitleView* titleView() const { return titleView_; }
    QWidget* tabPicker() const { return tabPicker_; }
    QButtonGroup* tabSegments() const { return tabSegments_; }
    QToolButton* previewToggle() const { return previewToggle_; }
    exporting::ExportProgressView* exportSheet() const { return exportSheet_; }
    const ViewEnvironment& environment() const { return environment_; }

  private:
    // What the detail area holds; a change of branch builds it anew.
    struct Branch {
        bool empty;
        bool preview;
        bool glyphTab;
        bool operator==(const Branch&) const = default;
    };

    QWidget* makeTabContent() const;
    void refreshDetail();
    void refreshExportSheet();

    ViewEnvironment environment_;
    bool showPreview_ = true;

    ProjectSidebar* sidebar_;
    QWidget* detailArea_;
    QWidget* detailContent_ = nullptr;
    std::optional<Branch> branch_;
    TitleView* titleView_;
    QWidget* tabPicker_;
    QAction* tabPickerAction_;
    QButtonGroup* tabSegments_;
    QToolButton* previewToggle_;
    exporting::ExportProgressView* exportSheet_;
};

}  // namespace quillmark::ui
