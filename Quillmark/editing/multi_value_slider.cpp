/*
 * Builds a caption row (title, then a value label) above a horizontal QSlider whose integer
 * positions map linearly onto the range from lower to upper, at positionsPerUnit_ positions per
 * unit. User moves arrive through valueChanged, which converts the position, refreshes the label
 * and calls onChange. Moves made by the code go through resetSliderValue with signals blocked, so
 * they never reach onChange. The edit tracker sets isEditing_, which decides whether the label
 * shows the thumb's value or the shared value, and whether setValue may move the thumb.
 */
#include "Quillmark/editing/multi_value_slider.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "Quillmark/ui/slider_edit_tracker.hpp"
#include "Quillmark/ui/view_style.hpp"

namespace quillmark::editing {

MultiValueSlider::MultiValueSlider(const QString& label, double lower, double upper, Kind kind,
                                   std::function<void(double)> onChange, QWidget* parent)
    : QWidget(parent),
      lower_(lower),
      upper_(upper),
      kind_(kind),
      positionsPerUnit_(kind == Kind::scale ? scalePositionsPerUnit : plainPositionsPerUnit),
      onChange_(std::move(onChange)),
      sliderValue_(lower) {
    setObjectName(label);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);

    const QFont caption = ui::style::font(ui::style::TextStyle::caption);
    auto* captionRow = new QHBoxLayout;
    auto* title = new QLabel(label, this);
    title->setFont(caption);
    title->setForegroundRole(ui::style::secondaryLabelRole);
    captionRow->addWidget(title);
    captionRow->addStretch(1);
    valueLabel_ = new QLabel(this);
    valueLabel_->setObjectName("value");
    valueLabel_->setFont(ui::style::monospacedFont(ui::style::TextStyle::caption));
    captionRow->addWidget(valueLabel_);
    column->addLayout(captionRow);

    slider_ = new QSlider(Qt::Horizontal, this);
    // The top position is the width of the range in positions: for a plain slider from -100 to 100
    // that is 200 × 10 = 2000.
    slider_->setRange(0, positionOf(upper_));
    // Arrow keys move by one unit (a scale by 0.01), page keys by ten times that.
    const int step = kind_ == Kind::scale ? 10 : static_cast<int>(positionsPerUnit_);
    slider_->setSingleStep(step);
    slider_->setPageStep(step * 10);
    column->addWidget(slider_);

    // From a press to its release, or for one key or wheel step, the user moves the thumb.
    new ui::SliderEditTracker(slider_, [this](bool editing) {
        isEditing_ = editing;
        refreshValueText();
    });
    // Resets move the thumb with signals blocked, so every change heard here is the user's.
    connect(slider_, &QSlider::valueChanged, this, [this](int position) {
        // A plain slider from -100 at position 1005 reports -100 + 100.5 = 0.5.
        sliderValue_ = valueAt(position);
        refreshValueText();
        if (onChange_) {
            onChange_(sliderValue_);
        }
    });

    // value_ is still empty here, so the thumb starts at the fallback: 1.0 for a scale, the lower
    // bound otherwise.
    resetSliderValue();
    refreshValueText();
}

void MultiValueSlider::setValue(std::optional<double> value) {
    // Only a changed shared value moves the thumb, so repeated calls with the same value leave it
    // in place. While the user is dragging, the thumb stays where they hold it.
    const bool changed = value != value_;
    value_ = value;
    if (changed && !isEditing_) {
        resetSliderValue();
    }
    refreshValueText();
}

void MultiValueSlider::resetSliderValue() {
    // With no shared value there is nothing to show, so the thumb rests at this fallback.
    const double fallback = kind_ == Kind::scale ? 1.0 : lower_;
    // Out-of-range values pin the thumb to an end while value_ keeps the real number: 150 on a
    // slider ending at 100 puts the thumb at the end but the label reads "150".
    sliderValue_ = std::clamp(value_.value_or(fallback), lower_, upper_);
    // Without the blocker this programmatic move would fire valueChanged and apply the value to
    // every glyph through onChange.
    const QSignalBlocker blocker(slider_);
    slider_->setValue(positionOf(sliderValue_));
}

int MultiValueSlider::positionOf(double value) const {
    // The value is clamped, shifted so lower maps to 0, scaled and rounded to the nearest
    // position: a scale of 0.2614 with lower 0 gives position 261.
    return static_cast<int>(
        std::lround((std::clamp(value, lower_, upper_) - lower_) * positionsPerUnit_));
}

double MultiValueSlider::valueAt(int position) const {
    // This is the inverse of positionOf up to rounding. The int is divided by a double, so
    // fractions survive.
    return lower_ + position / positionsPerUnit_;
}

QString MultiValueSlider::formatted(double value) const {
    // The C formats, not localized: no grouping, a point as decimal separator.
    return QString::asprintf(kind_ == Kind::scale ? "%.2f" : "%.0f", value);
}

void MultiValueSlider::refreshValueText() {
    QPalette palette = valueLabel_->palette();
    // "Multiple" appears only when the user is not dragging. During a drag the thumb's own value
    // is shown even if the glyphs differ.
    if (!isEditing_ && !value_) {
        valueLabel_->setText(tr("Multiple"));
        palette.setColor(QPalette::WindowText, ui::style::caution);
    } else {
        // Outside a drag this branch is reached only when value_ holds a value, so the dereference
        // has something to read.
        valueLabel_->setText(formatted(isEditing_ ? sliderValue_ : *value_));
        palette.setColor(QPalette::WindowText, ui::style::secondaryLabel(this->palette()));
    }
    valueLabel_->setPalette(palette);
}

}  // namespace quillmark::editing
