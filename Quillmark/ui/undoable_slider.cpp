/*
 * Binds a horizontal QSlider to a double within a range. The slider moves in integer steps from 0
 * to positionSteps, mapped linearly onto range_, and each move stores the Style-rounded value and
 * updates the caption. Project changes flow back through refresh, and a SliderEditTracker opens
 * and closes the EditSession around each press, key step or wheel step.
 */
#include "Quillmark/ui/undoable_slider.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "Quillmark/ui/number_text.hpp"
#include "Quillmark/ui/project_manager_bridge.hpp"
#include "Quillmark/ui/slider_edit_tracker.hpp"
#include "Quillmark/ui/view_style.hpp"

namespace quillmark::ui {

// Without a Style, values round to whole numbers and captions use formatDecimalText.
UndoableSlider::UndoableSlider(const QString& label, Binding<double> value, Range range,
                               std::string actionName, ProjectManagerBridge& projectManager,
                               QWidget* parent)
    : UndoableSlider(label, std::move(value), range, std::move(actionName), projectManager,
                     Style{&roundToWhole, &formatDecimalText}, parent) {}

UndoableSlider::UndoableSlider(const QString& label, Binding<double> value, Range range,
                               std::string actionName, ProjectManagerBridge& projectManager,
                               Style style, QWidget* parent)
    : QWidget(parent),
      value_(std::move(value)),
      range_(range),
      projectManager_(projectManager),
      style_(style),
      valueText_(new QLabel(this)),
      slider_(new QSlider(Qt::Horizontal, this)),
      session_(new EditSession<double>(projectManager, value_, std::move(actionName), this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);

    auto* caption = new QHBoxLayout;
    auto* title = new QLabel(label, this);
    title->setFont(style::font(style::TextStyle::caption));
    caption->addWidget(title);
    caption->addStretch(1);
    valueText_->setFont(style::monospacedFont(style::TextStyle::caption));
    valueText_->setForegroundRole(style::secondaryLabelRole);
    valueText_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    caption->addWidget(valueText_);
    column->addLayout(caption);

    slider_->setRange(0, positionSteps);
    // Arrow keys move a hundredth of the track and page keys a tenth, using integer division of
    // positionSteps.
    slider_->setSingleStep(positionSteps / 100);
    slider_->setPageStep(positionSteps / 10);
    slider_->setAccessibleName(label);
    column->addWidget(slider_);

    // One press to its release, or one key or wheel step, is one edit.
    new SliderEditTracker(slider_, [this](bool editing) { handleEditingChanged(editing); });
    connect(slider_, &QSlider::valueChanged, this, [this](int step) { positionChanged(step); });
    connect(&projectManager_, &ProjectManagerBridge::changed, this, [this] { refresh(); });
    refresh();
}

// A linear map from step to value: with range 0.5 to 2 and the slider at half of positionSteps,
// 0.5 + 1.5 × 0.5 = 1.25.
double UndoableSlider::position() const {
    return range_.lower + (range_.upper - range_.lower) * slider_->value() / positionSteps;
}

int UndoableSlider::stepOf(double value) const {
    const double fraction = (value - range_.lower) / (range_.upper - range_.lower);
    // When upper equals lower the division gives a non-finite fraction, as do non-finite values;
    // these show at step 0.
    if (!std::isfinite(fraction)) {
        return 0;
    }
    // Values outside the range pin to an end: with range 0 to 2, a value of 3 gives fraction 1.5,
    // which is clamped to 1, the last step.
    return static_cast<int>(std::lround(std::clamp(fraction, 0.0, 1.0) * positionSteps));
}

void UndoableSlider::positionChanged(int) {
    // Skips the setValue calls that refresh makes, so showing a stored value never writes it back.
    if (refreshing_) {
        return;
    }
    value_.set(style_.round(position()));
    // The caption shows the stored value, read back after rounding.
    valueText_->setText(QString::fromStdString(style_.caption(value_.get())));
}

void UndoableSlider::refresh() {
    const double value = value_.get();
    valueText_->setText(QString::fromStdString(style_.caption(value)));
    // While dragged, the slider stays under the pointer.
    if (!slider_->isSliderDown()) {
        refreshing_ = true;
        slider_->setValue(stepOf(value));
        refreshing_ = false;
    }
}

void UndoableSlider::handleEditingChanged(bool editing) {
    session_->setEditing(editing);
}

// Halves round away from zero: 2.5 gives 3 and −2.5 gives −3.
double UndoableSlider::roundToWhole(double position) {
    return std::round(position);
}

}  // namespace quillmark::ui
