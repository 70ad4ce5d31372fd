/*
 * Builds the single-glyph editor in two steps. The constructor shows only the loading view, and
 * showEvent queues finishLoading once; that swaps the loading view for the canvas, a divider and
 * the metrics panel. Every bridge change calls refresh, which copies the project's font-wide
 * values into the canvas once it exists.
 */
#include "Quillmark/editing/glyph_editor_view.hpp"

#include <QFrame>
#include <QHBoxLayout>
#include <QMetaObject>

#include "Quillmark/core/document/project_manager.hpp"
#include "Quillmark/editing/editor_loading_view.hpp"
#include "Quillmark/editing/glyph_canvas.hpp"
#include "Quillmark/editing/metrics_panel.hpp"
#include "Quillmark/ui/project_manager_bridge.hpp"

namespace quillmark::editing {

GlyphEditorView::GlyphEditorView(ui::ProjectManagerBridge& projectManager, core::Uuid glyphId,
                                 QWidget* parent)
    : QWidget(parent),
      projectManager_(projectManager),
      glyphId_(glyphId),
      loadingView_(new EditorLoadingView(this)) {
    setObjectName("glyphEditorView");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(loadingView_);
    connect(&projectManager_, &ui::ProjectManagerBridge::changed, this, [this] { refresh(); });
}

void GlyphEditorView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Later shows, after a hide, keep the editor that is already built or queued.
    if (loadScheduled_) {
        return;
    }
    // The first frame shows the loading state; the next turn of the main loop the editor.
    loadScheduled_ = true;
    QMetaObject::invokeMethod(
        this, [this] { finishLoading(); }, Qt::QueuedConnection);
}

void GlyphEditorView::finishLoading() {
    isFullyLoaded_ = true;
    auto* row = static_cast<QHBoxLayout*>(layout());
    // The loading view is taken out of the layout before it is deleted.
    row->removeWidget(loadingView_);
    delete loadingView_;
    loadingView_ = nullptr;

    // The canvas gets the metrics as they are now; later changes reach it through refresh.
    canvas_ = new GlyphCanvas(projectManager_, glyphId_,
                              CanvasMetrics::of(projectManager_.manager().currentProject()), this);
    row->addWidget(canvas_, 1);
    auto* divider = new QFrame(this);
    divider->setObjectName("editorDivider");
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Sunken);
    row->addWidget(divider);
    metricsPanel_ = new MetricsPanel(projectManager_, glyphId_, this);
    row->addWidget(metricsPanel_);
}

void GlyphEditorView::refresh() {
    // canvas_ is null until finishLoading has run, so changes before then are ignored.
    if (canvas_) {
        canvas_->setMetrics(CanvasMetrics::of(projectManager_.manager().currentProject()));
    }
}

}  // namespace quillmark::editing
