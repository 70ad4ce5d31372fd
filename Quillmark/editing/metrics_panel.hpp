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

class MetricsPanel : public QWidget {
    Q_OBJECT

  public:
    static constexpr int panelWidth = 280;

    // Edits the first glyph of the document with glyphId.
    MetricsPanel(ProjectManagerBridge& projectManager, core::Uuid glyphId,
                 QWidget* parent = nullptr);

    UndoableCharacterField* unicodeField() const { return unicodeField_; }
    QLabel* nameText() const { return nameText_; }
    // The slider labelled so ("Left Sidebearing", ..., "Scale"); null for another label.
    UndoableSlider* slider(const QString& label) const;

  private:
    void refresh();

    ProjectManagerBridge& projectManager_;
    core::Uuid glyphId_;
    UndoableCharacterField* unicodeField_;
    QLabel* nameText_;
    std::vector<UndoableSlider*> sliders_;
};

}  // namespace quillmark::ui
