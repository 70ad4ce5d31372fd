// A labelled continuous slider bound to one number of the document, with the value shown above
// it. Every movement writes the value, rounded to a whole number, at once; one press to its
// release is one named undo step, registered at the release and only when the value changed.
#pragma once

#include <QWidget>
#include <string>

#include "Quillmark/ui/binding.hpp"
#include "Quillmark/ui/edit_session.hpp"

class QLabel;
class QSlider;

namespace quillmark::ui {

class ProjectManagerBridge;

class UndoableSlider : public QWidget {
    Q_OBJECT

  public:
    // A closed range of values.
    struct Range {
        double lower;
        double upper;
    };

    UndoableSlider(const QString& label, Binding<double> value, Range range, std::string actionName,
                   ProjectManagerBridge& projectManager, QWidget* parent = nullptr);

    QSlider* slider() const { return slider_; }
    QLabel* valueText() const { return valueText_; }
    const Range& range() const { return range_; }
    // Where the slider stands, as a value of the range (before rounding).
    double position() const;

    // The slider's editing flag: true when a press (or a key or wheel step) starts an edit, false
    // when it ends.
    void handleEditingChanged(bool editing);

    // Halves away from zero: 2.5 gives 3, -2.5 gives -3. The caption shows "%.0f" of the value.
    static double roundToWhole(double position);

  protected:
    // How a position becomes the stored value, and how the value is shown.
    struct Style {
        double (*round)(double position);
        std::string (*caption)(double value);
    };

    UndoableSlider(const QString& label, Binding<double> value, Range range, std::string actionName,
                   ProjectManagerBridge& projectManager, Style style, QWidget* parent);

  private:
    // Steps of the underlying slider across the range: fine enough to count as continuous.
    static constexpr int positionSteps = 100000;

    void positionChanged(int step);
    void refresh();
    int stepOf(double value) const;

    Binding<double> value_;
    Range range_;
    ProjectManagerBridge& projectManager_;
    Style style_;
    QLabel* valueText_;
    QSlider* slider_;
    // Its step writes through the binding this slider holds, without rounding. Made after the
    // slider, it outlasts the slider's tracker.
    EditSession<double>* session_;
    bool refreshing_ = false;
};

}  // namespace quillmark::ui
