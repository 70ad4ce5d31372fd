/*
 * Specialises UndoableSlider with a Style whose rounding keeps two decimals and whose caption
 * prints the value times 100 as a whole percent.
 */
#include "Quillmark/ui/undoable_scale_slider.hpp"

#include <cmath>
#include <cstdio>

namespace quillmark::ui {

UndoableScaleSlider::UndoableScaleSlider(const QString& label, Binding<double> value, Range range,
                                         std::string actionName,
                                         ProjectManagerBridge& projectManager, QWidget* parent)
    : UndoableSlider(label, std::move(value), range, std::move(actionName), projectManager,
                     Style{&roundToHundredths, &percentCaption}, parent) {}

double UndoableScaleSlider::roundToHundredths(double position) {
    return std::round(position * 100) / 100;
}

std::string UndoableScaleSlider::percentCaption(double value) {
    char buffer[400];
    // "%%" prints a single percent sign, so 0.5 becomes "50%".
    std::snprintf(buffer, sizeof buffer, "%.0f%%", value * 100);
    return buffer;
}

}  // namespace quillmark::ui
