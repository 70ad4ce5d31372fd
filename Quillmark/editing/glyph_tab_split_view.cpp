/*
 * Builds the glyph tab: a horizontal splitter with the glyph grid on the left and a detail pane on
 * the right that shows a placeholder, a single-glyph editor or the multi-glyph editor according to
 * the controller's selection. Every change signal from the bridge calls refresh, which replaces
 * the detail widget only when that selection identity differs from the last one. The grid column
 * keeps a wanted width, clamped so the editor keeps room for the metrics panel and a useful
 * canvas, and reapplied when the width changes or the grid is shown again. Each new detail widget
 * gets a tab order that runs from the grid's size slider through its focusable controls.
 */
#include "Quillmark/editing/glyph_tab_split_view.hpp"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QResizeEvent>
#include <QSlider>
#include <QSplitter>
#include <QVBoxLayout>
#include <algorithm>

#include "Quillmark/editing/glyph_editor_view.hpp"
#include "Quillmark/editing/glyph_grid_view.hpp"
#include "Quillmark/editing/metrics_panel.hpp"
#include "Quillmark/editing/multi_glyph_editor_view.hpp"
#include "Quillmark/ui/project_manager_bridge.hpp"
#include "Quillmark/ui/symbol_images.hpp"
#include "Quillmark/ui/view_environment.hpp"
#include "Quillmark/ui/view_style.hpp"

namespace quillmark::editing {

namespace {

QLabel* secondaryLabel(const QString& text, const QFont& font, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    label->setForegroundRole(ui::style::secondaryLabelRole);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

}  // namespace

GlyphSplitView::GlyphSplitView(const ui::ViewEnvironment& environment, QWidget* parent)
    : GlyphSplitView(environment.projectManager, environment.dropDelegate,
                     defaultSingleGlyphEditor(), parent) {}

GlyphSplitView::GlyphSplitView(ui::ProjectManagerBridge& projectManager,
                               const core::SVGDropDelegate& dropDelegate,
                               SingleGlyphEditorFactory singleGlyphEditor, QWidget* parent)
    : QWidget(parent),
      projectManager_(projectManager),
      singleGlyphEditor_(singleGlyphEditor ? std::move(singleGlyphEditor)
                                           : defaultSingleGlyphEditor()) {
    setObjectName("glyphTab");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    splitter_ = new QSplitter(Qt::Horizontal, this);
    splitter_->setObjectName("glyphSplitter");
    // Neither column can be dragged down to nothing.
    splitter_->setChildrenCollapsible(false);
    grid_ = new GlyphGridView(projectManager_, dropDelegate, splitter_);
    grid_->setMinimumWidth(sidebarMinWidth);
    splitter_->addWidget(grid_);
    detailArea_ = new QWidget(splitter_);
    detailArea_->setObjectName("glyphEditorPane");
    auto* detailLayout = new QVBoxLayout(detailArea_);
    detailLayout->setContentsMargins(0, 0, 0, 0);
    splitter_->addWidget(detailArea_);
    // Extra width from a resize goes to the detail pane, while the grid keeps its width.
    splitter_->setStretchFactor(0, 0);
    splitter_->setStretchFactor(1, 1);
    layout->addWidget(splitter_);
    connect(splitter_, &QSplitter::splitterMoved, this, [this] {
        // The dragged width becomes the wanted width that later calls to applyGridColumnWidth
        // reuse; value(0) yields 0 when the splitter reports no sizes.
        gridColumnWidth_ = splitter_->sizes().value(0);
        emit gridColumnWidthChanged(gridColumnWidth_);
    });

    connect(&projectManager_, &ui::ProjectManagerBridge::changed, this, &GlyphSplitView::refresh);
    // identity_ is still empty here, so this first refresh always builds a detail widget.
    refresh();
}

std::vector<core::Glyph> GlyphSplitView::filterSelectedGlyphs(
    const std::vector<core::Glyph>& glyphs, const core::ProjectManager::GlyphIdSet& selection) {
    std::vector<core::Glyph> selected;
    for (const core::Glyph& glyph : glyphs) {
        // The result keeps the glyph list's order, not the order of the selection set.
        if (selection.contains(glyph.id)) {
            selected.push_back(glyph);
        }
    }
    return selected;
}

GlyphSplitView::SingleGlyphEditorFactory GlyphSplitView::defaultSingleGlyphEditor() {
    return [](ui::ProjectManagerBridge& projectManager, const core::Uuid& glyphId) -> QWidget* {
        return new GlyphEditorView(projectManager, glyphId);
    };
}

GlyphSplitView::Identity GlyphSplitView::currentIdentity() const {
    const core::ProjectManager& manager = projectManager_.manager();
    const core::ProjectManager::GlyphIdSet& selection = manager.selectedGlyphIds();
    Identity identity;
    // Two or more ids mean the multi editor even if some no longer exist; a single id must still
    // resolve to a glyph, otherwise the identity keeps its default kind, as it does for an empty
    // selection.
    if (selection.size() >= 2) {
        identity.kind = Identity::Kind::multi;
        identity.selection = selection;
    } else if (selection.size() == 1 && manager.findGlyph(*selection.begin())) {
        identity.kind = Identity::Kind::single;
        identity.glyph = *selection.begin();
    }
    return identity;
}

QWidget* GlyphSplitView::makePlaceholder() {
    // Created without a parent; adding it to the detail layout in refresh reparents it.
    auto* placeholder = new QWidget;
    placeholder->setObjectName("glyphEditorPlaceholder");
    auto* column = new QVBoxLayout(placeholder);
    column->setSpacing(12);
    column->addStretch(1);
    const QColor secondary = ui::style::secondaryLabel(palette());
    auto* symbol = new QLabel(placeholder);
    symbol->setPixmap(
        ui::symbolPixmap(ui::Symbol::pencilAndScribble, 48, secondary, devicePixelRatioF()));
    symbol->setAlignment(Qt::AlignCenter);
    column->addWidget(symbol);
    column->addWidget(secondaryLabel(tr("Select a glyph to edit"),
                                     ui::style::font(ui::style::TextStyle::sectionTitle),
                                     placeholder));
    QLabel* hint = secondaryLabel(tr("Ctrl+Click to select multiple"),
                                  ui::style::font(ui::style::TextStyle::caption), placeholder);
    // The 0.7 opacity dims the hint beneath the title.
    auto* faded = new QGraphicsOpacityEffect(hint);
    faded->setOpacity(0.7);
    hint->setGraphicsEffect(faded);
    column->addWidget(hint);
    column->addStretch(1);
    return placeholder;
}

void GlyphSplitView::setGridShown(bool shown) {
    // An unchanged visibility returns early, so the splitter sizes are not reapplied for nothing.
    if (shown == isGridShown()) {
        return;
    }
    grid_->setVisible(shown);
    if (shown) {
        // applyGridColumnWidth skips a hidden grid, so the width must be applied again once the
        // grid shows.
        applyGridColumnWidth();
    }
}

bool GlyphSplitView::isGridShown() const {
    return !grid_->isHidden();
}

void GlyphSplitView::setGridColumnWidth(int width) {
    // Clearing gridColumnPlaced_ makes the next resize apply the width as well, even if the view's
    // width does not change.
    gridColumnWidth_ = std::max(width, sidebarMinWidth);
    gridColumnPlaced_ = false;
    applyGridColumnWidth();
}

int GlyphSplitView::fittedGridWidth(int wantedWidth, int splitWidth, int handleWidth) {
    // For example, with 300 pixels of room beside a useful editor and 400 wanted, the grid gets
    // 300; when the room falls below sidebarMinWidth, the grid still gets sidebarMinWidth and the
    // editor is the one that shrinks.
    const int roomBesideUsefulEditor =
        splitWidth - handleWidth - MetricsPanel::panelWidth - canvasUsefulWidth;
    return std::max(sidebarMinWidth, std::min(wantedWidth, roomBesideUsefulEditor));
}

void GlyphSplitView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A change of height leaves the columns as they are, a width the user dragged to included.
    if (!gridColumnPlaced_ || event->size().width() != event->oldSize().width()) {
        applyGridColumnWidth();
    }
}

void GlyphSplitView::applyGridColumnWidth() {
    // The splitter fills this view, whose own width is the new one already while it is resized.
    const int total = width() - splitter_->handleWidth();
    // Before the first layout the width can be zero or less; then nothing is applied and
    // gridColumnPlaced_ keeps its value.
    if (total <= 0 || !isGridShown()) {
        return;
    }
    const int grid = fittedGridWidth(gridColumnWidth_, width(), splitter_->handleWidth());
    // The editor column takes the rest, never a negative size.
    splitter_->setSizes({grid, std::max(total - grid, 0)});
    gridColumnPlaced_ = true;
}

void GlyphSplitView::refresh() {
    Identity identity = currentIdentity();
    // The same identity keeps the current editor, so edits to the shown glyph do not rebuild it.
    if (identity_ && *identity_ == identity) {
        return;
    }
    identity_ = identity;
    if (detail_) {
        // deleteLater defers deletion to the event loop, so code of the old widget still on the
        // stack keeps a live object; hide keeps it from showing beside the new one until then.
        detail_->hide();
        detail_->deleteLater();
    }
    switch (identity.kind) {
        case Identity::Kind::placeholder:
            detail_ = makePlaceholder();
            break;
        case Identity::Kind::single:
            detail_ = singleGlyphEditor_(projectManager_, identity.glyph);
            break;
        case Identity::Kind::multi:
            detail_ = new MultiGlyphEditorView(projectManager_);
            break;
    }
    // Adding the widget to the layout reparents it into detailArea_.
    detailArea_->layout()->addWidget(detail_);
    // The editor lays itself out again once it has loaded its controls.
    detail_->installEventFilter(this);
    // This orders the controls that already exist; eventFilter orders them again when the editor
    // requests a new layout.
    orderEditorFocus();
}

void GlyphSplitView::orderEditorFocus() {
    // The chain starts at the grid's size slider, so Tab moves from the grid header into the
    // editor.
    QWidget* previous = grid_->sizeSlider();
    for (QWidget* control : detail_->findChildren<QWidget*>()) {
        // Only controls that take Tab focus are chained, and controls that pass their focus to a
        // proxy are skipped.
        if ((control->focusPolicy() & Qt::TabFocus) && !control->focusProxy()) {
            setTabOrder(previous, control);
            previous = control;
        }
    }
}

bool GlyphSplitView::eventFilter(QObject* watched, QEvent* event) {
    // Only the current detail widget counts; an old one awaiting deletion is ignored.
    if (watched == detail_ && event->type() == QEvent::LayoutRequest) {
        orderEditorFocus();
    }
    // The filter never consumes the event, so the editor still lays itself out.
    return QWidget::eventFilter(watched, event);
}

}  // namespace quillmark::editing
