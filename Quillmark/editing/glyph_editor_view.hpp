// The single-glyph editor: the glyph canvas on the left, a divider, and the metrics panel on the
// right. Until a task it queues when first shown has run, it shows "Loading editor..." instead.
#pragma once

#include <QWidget>

#include "Quillmark/core/model/uuid.hpp"

namespace quillmark::ui {
class ProjectManagerBridge;
}  // namespace quillmark::ui

namespace quillmark::editing {

class GlyphCanvas;
class MetricsPanel;

class GlyphEditorView : public QWidget {
    Q_OBJECT

  public:
    // Edits the first glyph of the document with glyphId, found by id at every read and write.
    // Build one per selected glyph; it keeps its state while that glyph moves in the list.
    GlyphEditorView(ui::ProjectManagerBridge& projectManager, core::Uuid glyphId,
                    QWidget* parent = nullptr);

    const core::Uuid& glyphId() const { return glyphId_; }
    bool isFullyLoaded() const { return isFullyLoaded_; }
    // Null until the editor has loaded.
    GlyphCanvas* canvas() const { return canvas_; }
    MetricsPanel* metricsPanel() const { return metricsPanel_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void finishLoading();
    void refresh();

    ui::ProjectManagerBridge& projectManager_;
    core::Uuid glyphId_;
    bool isFullyLoaded_ = false;
    bool loadScheduled_ = false;
    QWidget* loadingView_;
    GlyphCanvas* canvas_ = nullptr;
    MetricsPanel* metricsPanel_ = nullptr;
};

}  // namespace quillmark::editing
