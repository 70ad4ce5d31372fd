// The detail pane of the kerning tab for the pair at one position of the project's list: its
// names with a Reset button, the drawing of the pair, the value and a slider. Every change is
// written at once and becomes one named undo step when the edit ends.
#pragma once

#include <QWidget>
#include <optional>
#include <string>

#include "Quillmark/core/model/kerning_pair.hpp"
#include "Quillmark/ui/edit_session.hpp"

class QLabel;
class QPushButton;
class QSlider;
class QStackedWidget;

namespace quillmark::core {
class ProjectManager;
}

namespace quillmark::ui {
class MouseTrackingView;
class ProjectManagerBridge;
}  // namespace quillmark::ui

namespace quillmark::kerning {

class KerningCanvas;

class KerningAdjustmentView : public QWidget {
    Q_OBJECT

  public:
    static constexpr int sliderMinimum = -300;
    static constexpr int sliderMaximum = 300;

    KerningAdjustmentView(ui::ProjectManagerBridge& projectManager, int pairIndex,
                          QWidget* parent = nullptr);

    int pairIndex() const { return pairIndex_; }
    // Shows the pair at another position (the selection moved).
    void setPairIndex(int pairIndex);

    // The pair at pairIndex, or none when the list no longer reaches it.
    const core::KerningPair* pair() const;

    void resetKerning();
    void registerKerningUndo(double oldValue, double newValue);
    void handleSliderEditing(bool editing);

    QLabel* titleLabel() const { return title_; }
    QPushButton* resetButton() const { return reset_; }
    QLabel* valueLabel() const { return value_; }
    QSlider* slider() const { return slider_; }
    KerningCanvas* canvas() const { return canvas_; }
    ui::MouseTrackingView* canvasHost() const { return host_; }
    // True while the "Pair no longer exists" view is shown.
    bool showsMissingPair() const;

    // Re-reads the document.
    void refresh();

  private:
    core::ProjectManager& manager() const;
    // The step of an edit of the shown pair; it follows its pair by id, so a later list edit
    // never sends it to another pair.
    std::optional<ui::EditSession<double>::Step> kerningStep() const;
    void writeValue(double value);
    void sliderMoved(int position);

    ui::ProjectManagerBridge& projectManager_;
    int pairIndex_;

    QStackedWidget* stack_;
    QWidget* content_;
    QLabel* title_;
    QPushButton* reset_;
    KerningCanvas* canvas_;
    ui::MouseTrackingView* host_;
    QLabel* value_;
    QSlider* slider_;
    ui::EditSession<double>* session_;
};

}  // namespace quillmark::kerning
