// What the glyph tab's editor pane shows while two or more glyphs are selected: their outlines
// on top of each other beside the panel whose sliders set a metric on all of them at once.
// Shows "Loading editor..." until one posted main-queue turn has run.
#pragma once

#include <QWidget>

namespace quillmark::ui {
class ProjectManagerBridge;
}  // namespace quillmark::ui

namespace quillmark::editing {

class MultiGlyphOverlayCanvas;
class MultiMetricsPanel;

class MultiGlyphEditorView : public QWidget {
    Q_OBJECT

  public:
    explicit MultiGlyphEditorView(ui::ProjectManagerBridge& projectManager,
                                  QWidget* parent = nullptr);

    bool isFullyLoaded() const { return isFullyLoaded_; }
    // Re-reads the selected glyphs and the font's guide values.
    void refresh();

    // Absent until loaded.
    MultiGlyphOverlayCanvas* canvas() const { return canvas_; }
    MultiMetricsPanel* panel() const { return panel_; }
    QWidget* loadingView() const { return loading_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void finishLoading();

    ui::ProjectManagerBridge& projectManager_;
    bool isFullyLoaded_ = false;
    bool loadPosted_ = false;
    QWidget* loading_;
    MultiGlyphOverlayCanvas* canvas_ = nullptr;
    MultiMetricsPanel* panel_ = nullptr;
};

}  // namespace quillmark::editing
