// The application's one window: the fixed sidebar on the left; on the right the empty state, or
// the glyph or kerning tab, over the preview panel while the preview is on. The toolbar holds the
// title with the saved badge, the tab picker and the preview toggle; the export sheet is shown
// while an export runs, and a bar at the bottom while a long import reads.
#pragma once

#include <QMainWindow>
#include <QRgb>
#include <optional>
#include <utility>

#include "Quillmark/ui/view_environment.hpp"

class QButtonGroup;
class QToolBar;
class QToolButton;

namespace quillmark::platform {
class SettingsStore;
}

namespace quillmark::ui {
class FocusKeeper;
}

namespace quillmark::shell {

class ExportProgressView;
class ImportProgressBar;
class ProjectSidebar;
class TitleView;

class MainWindow : public QMainWindow {
    Q_OBJECT

  public:
    static constexpr int sidebarWidth = 240;
    static constexpr int minTopHeight = 300;
    static constexpr int minBottomHeight = 150;
    // The least size of the window, its menu bar and toolbar included; on a smaller screen the
    // screen's free area.
    static constexpr QSize minimumContentSize{900, 600};
    // The size a window opens at without a stored frame, within the screen's free area.
    static constexpr QSize defaultSize{1440, 900};

    explicit MainWindow(ui::ViewEnvironment environment, QWidget* parent = nullptr);

    // Re-reads the controller; called on every change it announces.
    void refresh();

    bool showPreview() const { return showPreview_; }

    // Whether the glyph tab shows its grid column, and the column's width; both outlive the tab
    // view, which is built anew when the tab or the preview changes.
    bool glyphGridShown() const { return glyphGridShown_; }
    void setGlyphGridShown(bool shown);
    int glyphColumnWidth() const { return glyphColumnWidth_; }

    // The frame, the glyph column's width and whether the grid was shown in the last run, when
    // stored.
    void restoreWindowState(const platform::SettingsStore& settings);
    void saveWindowState(platform::SettingsStore& settings) const;

    // "Quillmark - " and the project's name part.
    QString titleText() const;

    ProjectSidebar* sidebar() const { return sidebar_; }
    QWidget* detailContent() const { return detailContent_; }
    TitleView* titleView() const { return titleView_; }
    QWidget* tabPicker() const { return tabPicker_; }
    QButtonGroup* tabSegments() const { return tabSegments_; }
    QToolButton* previewToggle() const { return previewToggle_; }
    ExportProgressView* exportSheet() const { return exportSheet_; }
    ImportProgressBar* importProgressBar() const { return importProgress_; }
    const ui::ViewEnvironment& environment() const { return environment_; }

  signals:
    void glyphGridShownChanged(bool shown);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    // What the detail area holds; a change of branch builds it anew.
    struct Branch {
        bool empty;
        bool preview;
        bool glyphTab;
        bool operator==(const Branch&) const = default;
    };

    QWidget* makeTabContent();
    // Centres the tab picker on the window, clear of the title and the preview toggle.
    void placeTabPicker();
    void refreshDetail();
    void refreshExportSheet();
    // Keeps the whole frame, title bar included, within the screen's free area.
    void fitFrameIntoScreen();
    // Fits the frame once, when the window manager has put its frame around the window: the
    // default or restored size was for the client area alone.
    void fitOnceDecorated();

    ui::ViewEnvironment environment_;
    ui::FocusKeeper* focusKeeper_;
    bool showPreview_ = true;
    // What the preview toggle's icon was last drawn for.
    std::optional<std::pair<bool, QRgb>> toggleLook_;
    bool glyphGridShown_ = true;
    bool fittedDecorated_ = false;
    int glyphColumnWidth_;

    ProjectSidebar* sidebar_;
    QWidget* detailArea_;
    QWidget* detailContent_ = nullptr;
    std::optional<Branch> branch_;
    QToolBar* toolbar_;
    TitleView* titleView_;
    QWidget* tabPicker_;
    QButtonGroup* tabSegments_;
    QToolButton* previewToggle_;
    ExportProgressView* exportSheet_;
    ImportProgressBar* importProgress_;
};

}  // namespace quillmark::shell
