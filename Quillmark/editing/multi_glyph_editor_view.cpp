/*
 * Shows a loading view first and builds the real editor, the overlay canvas beside the multi-glyph
 * metrics panel, on a zero-delay timer posted at the first show. refresh() copies the selected
 * glyphs out of the project into both the panel and the canvas, together with the font's guide
 * values. Before loading it returns at once, since canvas_ and panel_ are still null.
 */
#include "Quillmark/editing/multi_glyph_editor_view.hpp"

#include <QFrame>
#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

#include "Quillmark/core/document/project_manager.hpp"
#include "Quillmark/editing/editor_loading_view.hpp"
#include "Quillmark/editing/glyph_tab_split_view.hpp"
#include "Quillmark/editing/multi_glyph_overlay_canvas.hpp"
#include "Quillmark/editing/multi_metrics_panel.hpp"
#include "Quillmark/ui/project_manager_bridge.hpp"

namespace quillmark::editing {

MultiGlyphEditorView::MultiGlyphEditorView(ui::ProjectManagerBridge& projectManager,
                                           QWidget* parent)
    : QWidget(parent), projectManager_(projectManager) {
    setObjectName("multiGlyphEditor");
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    loading_ = new EditorLoadingView(this);
    layout->addWidget(loading_);

    connect(&projectManager_, &ui::ProjectManagerBridge::changed, this,
            &MultiGlyphEditorView::refresh);
}

void MultiGlyphEditorView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // loadPosted_ makes later show events, after a hide and show, post nothing, so the editor is
    // built only once.
    if (!loadPosted_) {
        loadPosted_ = true;
        // The editor proper appears on the next turn of the main loop.
        QTimer::singleShot(0, this, &MultiGlyphEditorView::finishLoading);
    }
}

void MultiGlyphEditorView::finishLoading() {
    isFullyLoaded_ = true;
    // The loading view is hidden, not deleted; it stays in the layout beside the new editor.
    loading_->hide();
    auto* editor = new QWidget(this);
    auto* row = new QHBoxLayout(editor);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* canvasColumn = new QWidget(editor);
    auto* column = new QVBoxLayout(canvasColumn);
    column->setContentsMargins(0, 0, 0, 0);
    canvas_ = new MultiGlyphOverlayCanvas(canvasColumn);
    column->addWidget(canvas_);
    row->addWidget(canvasColumn, 1);
    auto* divider = new QFrame(editor);
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Sunken);
    row->addWidget(divider);
    panel_ = new MultiMetricsPanel(projectManager_.manager(), editor);
    row->addWidget(panel_);
    // layout() is the QHBoxLayout made in the constructor.
    layout()->addWidget(editor);
    // A child added to a parent that is already visible stays hidden until it is shown.
    editor->show();
    // Catches up on every change that refresh() dropped before loading.
    refresh();
}

void MultiGlyphEditorView::refresh() {
    if (!isFullyLoaded_) {
        return;
    }
    const core::ProjectManager& manager = projectManager_.manager();
    const core::FontProject& project = manager.currentProject();
    std::vector<core::Glyph> selected =
        GlyphSplitView::filterSelectedGlyphs(project.glyphs, manager.selectedGlyphIds());
    // The panel reads the vector by reference before the canvas takes it by move, so this order
    // matters.
    panel_->setGlyphs(selected);
    canvas_->setContent(std::move(selected), project.ascender, project.descender, project.xHeight,
                        project.capHeight);
}

}  // namespace quillmark::editing
