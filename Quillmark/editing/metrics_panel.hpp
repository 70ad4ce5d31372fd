// The single-glyph editor's form: the glyph's character (editable) and name (read only), and
// sliders for its five metrics. Every control writes the glyph at once through the metric rules
// and registers one named undo step per edit.
#pragma once

#include <QWidget>
#include <vector>

#include "Quillmark/core/model/uuid.hpp"

class QLabel;

namespace quillmark::ui {
class ProjectManagerBridge;
class UndoableCharacterField;
class UndoableSlider;
}  // namespace quillmark::ui

namespace quillmark::editing {

class MetricsPanel : public QWidget {
    Q_OBJECT

  public:
    static constexpr int panelWidth = 280;

    // Edits the first glyph of the document with glyphId.
    MetricsPanel(ui::ProjectManagerBridge& projectManager, core::Uuid glyphId,
                 QWidget* parent = nullptr);

    ui::UndoableCharacterField* unicodeField() const { return unicodeField_; }
    QLabel* nameText() const { return nameText_; }
    // The slider labelled so ("Left Sidebearing", ..., "Scale"); null for another label.
    ui::UndoableSlider* slider(const QString& label) const;

  private:
    void refresh();

    ui::ProjectManagerBridge& projectManager_;
    core::Uuid glyphId_;
    ui::UndoableCharacterField* unicodeField_;
    QLabel* nameText_;
    std::vector<ui::UndoableSlider*> sliders_;
};

}  // namespace quillmark::editing
