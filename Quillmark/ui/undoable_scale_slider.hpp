// The slider of a scale factor: stores its position rounded to hundredths and shows the value as
// a percentage (1.25 shows 125%); otherwise the same control as UndoableSlider.
#pragma once

#include "Quillmark/ui/undoable_slider.hpp"

namespace quillmark::ui {

class UndoableScaleSlider : public UndoableSlider {
    Q_OBJECT

  public:
    UndoableScaleSlider(const QString& label, Binding<double> value, Range range,
                        std::string actionName, ProjectManagerBridge& projectManager,
                        QWidget* parent = nullptr);

    // Position times 100, rounded with halves away from zero, divided by 100: 0.125 gives 0.13.
    static double roundToHundredths(double position);
    static std::string percentCaption(double value);  // "%.0f%%" of value * 100
};

}  // namespace quillmark::ui
