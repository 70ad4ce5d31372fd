/*
 * Builds the main window: a sidebar, a divider and a detail area, under a toolbar holding the
 * title, a centred Glyphs/Kerning picker and the preview toggle. Each change the bridge reports
 * runs refresh(). refresh() updates the title, picker and toggle, then refreshDetail() swaps the
 * detail content only when its branch (empty, preview, tab) changes, and refreshExportSheet()
 * opens or hides the export sheet. The window also fits its frame into the screen once it has been
 * decorated. It saves and restores its geometry, glyph column width and grid visibility through a
 * settings store.
 */
#include "Quillmark/shell/main_window.hpp"

#include <QAbstractSlider>
#include <QApplication>
#include <QButtonGroup>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

#include "Quillmark/core/document/project_manager.hpp"
#include "Quillmark/editing/glyph_grid_view.hpp"
#include "Quillmark/editing/glyph_tab_split_view.hpp"
#include "Quillmark/kerning/kerning_editor_view.hpp"
#include "Quillmark/platform/settings_store.hpp"
#include "Quillmark/preview/preview_panel.hpp"
#include "Quillmark/shell/empty_state_view.hpp"
#include "Quillmark/shell/export_progress_view.hpp"
#include "Quillmark/shell/import_progress_bar.hpp"
#include "Quillmark/shell/project_sidebar.hpp"
#include "Quillmark/shell/resizable_split_view.hpp"
#include "Quillmark/shell/title_view.hpp"
#include "Quillmark/ui/focus_keeper.hpp"
#include "Quillmark/ui/project_manager_bridge.hpp"
#include "Quillmark/ui/symbol_images.hpp"

namespace quillmark::shell {

namespace {

QWidget* expandingSpacer() {
    auto* spacer = new QWidget;
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return spacer;
}

// The least room kept between the tab picker and its neighbours in the toolbar.
constexpr int pickerClearance = 8;

}  // namespace

// The glyph column starts at the split view's ideal width until restoreWindowState() reads a saved
// width or the user drags the column.
MainWindow::MainWindow(ui::ViewEnvironment environment, QWidget* parent)
    : QMainWindow(parent),
      environment_(std::move(environment)),
      glyphColumnWidth_(editing::GlyphSplitView::sidebarIdealWidth) {
    setObjectName("mainWindow");
    core::ProjectManager& manager = environment_.projectManager.manager();
    focusKeeper_ = new ui::FocusKeeper(this);

    // The minimum size is capped to the screen's free area, so a small screen can still hold the
    // window.
    setMinimumSize(minimumContentSize.boundedTo(screen()->availableGeometry().size()));
    auto* central = new QWidget(this);
    auto* columns = new QHBoxLayout(central);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(0);
    sidebar_ = new ProjectSidebar(environment_.projectManager, central);
    sidebar_->setFixedWidth(sidebarWidth);
    columns->addWidget(sidebar_);
    auto* divider = new QFrame(central);
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Sunken);
    columns->addWidget(divider);
    detailArea_ = new QWidget(central);
    detailArea_->setObjectName("detailArea");
    auto* detailLayout = new QVBoxLayout(detailArea_);
    detailLayout->setContentsMargins(0, 0, 0, 0);
    columns->addWidget(detailArea_, 1);
    setCentralWidget(central);

    auto* toolbar = toolbar_ = new QToolBar(tr("Toolbar"), this);
    toolbar->setObjectName("mainToolbar");
    toolbar->setMovable(false);
    toolbar->setFloatable(false);
    // The toolbar's toggle action is hidden, and the window has no context menu, so the toolbar
    // cannot be turned off.
    toolbar->toggleViewAction()->setVisible(false);
    setContextMenuPolicy(Qt::NoContextMenu);
    addToolBar(Qt::TopToolBarArea, toolbar);

    titleView_ = new TitleView(toolbar);
    toolbar->addWidget(titleView_);
    toolbar->addWidget(expandingSpacer());

    // The picker stands outside the toolbar's row, centred on the window whatever the title's
    // length; it is placed again whenever the toolbar or the title changes size.
    tabPicker_ = new QWidget(toolbar);
    // The picker is a child of the toolbar but not one of its items, so the toolbar's layout never
    // moves it; only placeTabPicker() does.
    tabPicker_->setObjectName("tabPicker");
    tabPicker_->setAccessibleName(tr("View"));
    tabPicker_->setFixedWidth(200);
    auto* segments = new QHBoxLayout(tabPicker_);
    segments->setContentsMargins(0, 0, 0, 0);
    segments->setSpacing(0);
    tabSegments_ = new QButtonGroup(tabPicker_);
    // The segment ids are 0 for Glyphs and 1 for Kerning, the same numbers as the manager's
    // selectedTab in refresh() and makeTabContent().
    int value = 0;
    for (const QString& title : {tr("Glyphs"), tr("Kerning")}) {
        auto* segment = new QToolButton(tabPicker_);
        segment->setObjectName(value == 0 ? "glyphsSegment" : "kerningSegment");
        segment->setText(title);
        segment->setCheckable(true);
        segment->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        segments->addWidget(segment);
        tabSegments_->addButton(segment, value++);
    }
    connect(tabSegments_, &QButtonGroup::idClicked, this,
            [&manager](int tab) { manager.setSelectedTab(tab); });
    tabPicker_->adjustSize();
    // The picker is outside the toolbar's layout, so its height is counted here by hand, with the
    // clearance above and below.
    toolbar->setMinimumHeight(tabPicker_->height() + 2 * pickerClearance);

    previewToggle_ = new QToolButton(toolbar);
    previewToggle_->setObjectName("previewToggle");
    previewToggle_->setText(tr("Toggle Preview"));
    previewToggle_->setToolTip(tr("Toggle font preview panel"));
    previewToggle_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    connect(previewToggle_, &QToolButton::clicked, this, [this] {
        showPreview_ = !showPreview_;
        refresh();
    });
    toolbar->addWidget(previewToggle_);
    const QList<QWidget*> neighbours{toolbar, titleView_, previewToggle_};
    // Resizes and moves of these three reach eventFilter, which places the picker again.
    for (QWidget* neighbour : neighbours) {
        neighbour->installEventFilter(this);
    }

    // The exporting binding writes through to the manager, so the sheet's Done ends the export
    // state. The status binding's setter ignores writes, so the sheet can only read the status.
    exportSheet_ = new ExportProgressView(
        {[&manager] { return manager.isExporting(); },
         [&manager](bool exporting) { manager.setIsExporting(exporting); }},
        {[&manager] { return manager.exportStatus(); }, [](core::ExportStatus) {}},
        environment_.workspace, this);

    importProgress_ = new ImportProgressBar(environment_.projectManager, this);
    setStatusBar(importProgress_);

    connect(&environment_.projectManager, &ui::ProjectManagerBridge::changed, this,
            [this] { refresh(); });
    // Run once before the window is first shown, so the title, picker and detail content are
    // already in place.
    refresh();

    const QRect free = screen()->availableGeometry();
    // The default size is capped to the screen but never below the layout's own minimum; the
    // window is then centred in the free area.
    resize(defaultSize.boundedTo(free.size()).expandedTo(minimumSizeHint()));
    move(free.center() - rect().center());
    // The focus starts on the main content, not in the sidebar's first field.
    focusKeeper_->settle();
}

// Shrinks the client area so that the whole frame fits the free area, then moves the frame so that
// none of its edges lies outside. For example, with a free area 0..1919 wide, no side decoration
// and a 1000-wide window at left 1500, left becomes max(0, min(1500, 1920 - 1000)) = 920.
void MainWindow::fitFrameIntoScreen() {
    const QRect free = screen()->availableGeometry();
    const QRect frame = frameGeometry();
    // The frame's parts around the client area; none before the window manager adds them.
    const QSize decoration = frame.size() - size();
    // On a screen smaller than the least size the window takes the screen's free area.
    setMinimumSize(minimumContentSize.boundedTo(free.size() - decoration));
    // The window is only ever made smaller here, never larger, and never below the minimum just
    // set.
    const QSize fitting = (free.size() - decoration).expandedTo(minimumSize());
    if (const QSize fitted = size().boundedTo(fitting); fitted != size()) {
        resize(fitted);
    }
    const QSize whole = size() + decoration;
    const int left =
        std::max(free.left(), std::min(frame.left(), free.right() + 1 - whole.width()));
    const int top = std::max(free.top(), std::min(frame.top(), free.bottom() + 1 - whole.height()));
    if (QPoint(left, top) != frame.topLeft()) {
        move(left, top);  // a window's position is its frame's
    }
}

// Runs the fit only once: the first time the window is visible and its frame differs from its
// client geometry, that is, once the decorations exist. Later moves and resizes made by the user
// are left alone.
void MainWindow::fitOnceDecorated() {
    if (!fittedDecorated_ && isVisible() && frameGeometry() != geometry()) {
        fittedDecorated_ = true;
        fitFrameIntoScreen();
    }
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The native window exists once the window is shown. Its Expose events, watched in
    // eventFilter, catch the decorations when they arrive without any move or resize.
    if (QWindow* shown = windowHandle(); shown && !fittedDecorated_) {
        shown->removeEventFilter(this);
        shown->installEventFilter(this);
    }
    fitOnceDecorated();
}

void MainWindow::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    fitOnceDecorated();
}

void MainWindow::setGlyphGridShown(bool shown) {
    glyphGridShown_ = shown;
    for (editing::GlyphSplitView* tab : findChildren<editing::GlyphSplitView*>()) {
        tab->setGridShown(shown);
    }
    emit glyphGridShownChanged(shown);
}

// Each setting is applied only if it is present. A saved width below sidebarMinWidth or above
// 100000 is ignored, and the current width is kept.
void MainWindow::restoreWindowState(const platform::SettingsStore& settings) {
    if (const auto frame = settings.byteArray(platform::windowGeometrySettingsKey)) {
        restoreGeometry(QByteArray(frame->data(), static_cast<qsizetype>(frame->size())));
    }
    if (const auto width = settings.integer(platform::glyphColumnWidthSettingsKey);
        width && *width >= editing::GlyphSplitView::sidebarMinWidth && *width <= 100000) {
        glyphColumnWidth_ = static_cast<int>(*width);
        // Split views already built get the width now; views built later get it in
        // makeTabContent().
        for (editing::GlyphSplitView* tab : findChildren<editing::GlyphSplitView*>()) {
            tab->setGridColumnWidth(glyphColumnWidth_);
        }
    }
    if (const auto shown = settings.integer(platform::glyphGridShownSettingsKey)) {
        setGlyphGridShown(*shown != 0);
    }
    // If the one-time fit has already run, the restored geometry is fitted at once; otherwise
    // fitOnceDecorated() fits it later.
    if (fittedDecorated_) {
        fitFrameIntoScreen();
    }
}

void MainWindow::saveWindowState(platform::SettingsStore& settings) const {
    const QByteArray frame = saveGeometry();
    settings.setByteArray(platform::windowGeometrySettingsKey,
                          platform::ByteArray(frame.constData(), std::size_t(frame.size())));
    settings.setInteger(platform::glyphColumnWidthSettingsKey, glyphColumnWidth_);
    // Stored as 1 or 0; when restored, any nonzero value means shown.
    settings.setInteger(platform::glyphGridShownSettingsKey, glyphGridShown_ ? 1 : 0);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // Only resizes and moves of the toolbar, the title and the toggle move the picker. Every event
    // still goes on to the base filter.
    if ((watched == toolbar_ || watched == titleView_ || watched == previewToggle_) &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Move)) {
        placeTabPicker();
    }
    // Framed, the window is exposed; it need not move or change its size on the way.
    if (watched == windowHandle() && event->type() == QEvent::Expose) {
        fitOnceDecorated();
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    placeTabPicker();
    fitOnceDecorated();
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    // A slider has no use for Ctrl+A: from one on the glyph tab it selects every glyph, as the
    // grid does.
    const bool selectAll = event->key() == Qt::Key_A &&
                           (event->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
    // The shortcut applies only when the focus is on a slider and a visible glyph grid exists.
    // Masking KeypadModifier lets a keypad Ctrl+A count, and any other modifier added to Ctrl does
    // not. Anything else goes on to QMainWindow.
    const auto* grid = findChild<editing::GlyphGridView*>();
    if (selectAll && qobject_cast<QAbstractSlider*>(QApplication::focusWidget()) && grid &&
        grid->isVisible()) {
        event->accept();
        environment_.projectManager.manager().selectAllGlyphs();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void MainWindow::placeTabPicker() {
    const QSize size = tabPicker_->size();
    // The window's horizontal centre, mapped into the toolbar's coordinates, since the picker is
    // the toolbar's child.
    const int centre = toolbar_->mapFrom(this, QPoint(width() / 2, 0)).x();
    int left = centre - size.width() / 2;
    // On a narrow window a long title pushes the picker right rather than under itself.
    const int leastLeft = titleView_->geometry().right() + 1 + pickerClearance;
    const int mostLeft = previewToggle_->geometry().left() - pickerClearance - size.width();
    // When the two bounds conflict, leastLeft wins, because max is applied last. For example, with
    // the title ending at x 450, leastLeft is 459, so a centred left of 400 becomes 459.
    left = std::max(std::min(left, mostLeft), leastLeft);
    // Centred vertically in the toolbar.
    tabPicker_->move(left, (toolbar_->height() - size.height()) / 2);
}

QString MainWindow::titleText() const {
    const core::ProjectManager& manager = environment_.projectManager.manager();
    // With no current project URL, the name shown is the translated "SVG Letter Loom".
    const QString name = manager.currentProjectURL()
                             ? QString::fromStdString(manager.projectDisplayName())
                             : tr("SVG Letter Loom");
    return tr("Quillmark - ") + name;
}

void MainWindow::refresh() {
    const core::ProjectManager& manager = environment_.projectManager.manager();
    const bool hasGlyphs = !manager.currentProject().glyphs.empty();

    titleView_->setTitle(titleText());
    // The desktop's modified mark goes where Qt puts it, in the window's own title.
    setWindowTitle(titleText() + QStringLiteral("[*]"));
    setWindowModified(manager.isModified());
    titleView_->setBadgeShown(manager.showSavedBadge());

    tabPicker_->setVisible(hasGlyphs);
    placeTabPicker();
    // An exclusive group cannot leave all its buttons unchecked, so exclusivity is off while the
    // states are set; this covers a selectedTab that matches no segment.
    tabSegments_->setExclusive(false);
    for (QAbstractButton* segment : tabSegments_->buttons()) {
        const bool checked = tabSegments_->id(segment) == manager.selectedTab();
        segment->setChecked(checked);
        // The focus may rest on the shown tab's segment when the tab's view goes.
        ui::FocusKeeper::markAnchor(
            segment, checked ? std::optional(ui::FocusKeeper::Anchor::control) : std::nullopt);
    }
    tabSegments_->setExclusive(true);

    previewToggle_->setEnabled(hasGlyphs);
    // The icon is drawn again only when it would look different.
    const std::pair<bool, QRgb> toggleLook{showPreview_, palette().buttonText().color().rgba()};
    // The palette's text colour is part of the key, so a change of colours also redraws the icon.
    if (toggleLook_ != toggleLook) {
        toggleLook_ = toggleLook;
        previewToggle_->setIcon(
            ui::symbolIcon(showPreview_ ? ui::Symbol::eyeFill : ui::Symbol::eyeSlash,
                           palette().buttonText().color()));
    }

    refreshDetail();
    refreshExportSheet();
}

// Tab 0 gives the glyph split view and any other value gives the kerning editor. The result is a
// new, unparented widget that the caller places.
QWidget* MainWindow::makeTabContent() {
    if (environment_.projectManager.manager().selectedTab() == 0) {
        auto* tab = new editing::GlyphSplitView(environment_);
        tab->setGridColumnWidth(glyphColumnWidth_);
        tab->setGridShown(glyphGridShown_);
        connect(tab, &editing::GlyphSplitView::gridColumnWidthChanged, this,
                [this](int width) { glyphColumnWidth_ = width; });
        return tab;
    }
    return new kerning::KerningEditorView(environment_.projectManager);
}

void MainWindow::refreshDetail() {
    const core::ProjectManager& manager = environment_.projectManager.manager();
    const Branch branch{manager.currentProject().glyphs.empty(), showPreview_,
                        manager.selectedTab() == 0};
    // While the project has no glyphs, preview and tab do not matter. For example, toggling the
    // preview with no glyphs keeps the same EmptyStateView.
    const bool sameView =
        branch_ && (branch.empty ? branch_->empty : !branch_->empty && *branch_ == branch);
    if (sameView) {
        return;
    }
    // Only the tab changed under a shown preview: the split view and the preview panel stay (with
    // the typed text, preset, size and divider), and the top pane gets the new tab's content.
    const bool onlyTabChanged =
        branch_ && !branch_->empty && !branch.empty && branch_->preview && branch.preview;
    branch_ = branch;
    if (onlyTabChanged) {
        // The cast holds because onlyTabChanged requires that the previous branch was a non-empty
        // preview, which built a ResizableSplitView.
        static_cast<ResizableSplitView*>(detailContent_)->setTopContent(makeTabContent());
        return;
    }
    if (detailContent_) {
        // The old content is hidden at once and deleted later, so any event it is handling now can
        // finish first.
        detailContent_->hide();
        detailContent_->deleteLater();
    }
    if (branch.empty) {
        detailContent_ = new EmptyStateView(environment_);
    } else if (branch.preview) {
        detailContent_ = new ResizableSplitView(
            makeTabContent(), new preview::PreviewPanel(environment_.projectManager), minTopHeight,
            minBottomHeight);
    } else {
        detailContent_ = makeTabContent();
    }
    // Adding the content to the layout makes detailArea_ its parent.
    detailArea_->layout()->addWidget(detailContent_);
}

// Runs on each change. While an export runs, it passes the font name and output format to the
// sheet before refresh(), so the message is current. It opens the sheet only when it is not
// already visible, so open() is not repeated.
void MainWindow::refreshExportSheet() {
    const core::ProjectManager& manager = environment_.projectManager.manager();
    if (!manager.isExporting()) {
        exportSheet_->hide();
        return;
    }
    exportSheet_->setFontName(manager.currentProject().name);
    exportSheet_->setOutputFormat(tr("Font").toStdString());
    exportSheet_->refresh();
    if (!exportSheet_->isVisible()) {
        // open() shows the sheet window-modal and returns at once, unlike exec().
        exportSheet_->open();
    }
}

}  // namespace quillmark::shell
