// A slider of the multi-glyph editor: shows the value all selected glyphs share, or "Multiple"
// in orange, and reports every position the user moves it to.
#pragma once

#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QSlider;

namespace quillmark::editing {

class MultiValueSlider : public QWidget {
    Q_OBJECT

  public:
    // The scale slider shows two decimals and rests at 1.0 when the glyphs differ; the plain
    // slider shows whole numbers and rests at its lower bound.
    enum class Kind { plain, scale };
    // Slider positions per unit of the value: tenths of a font unit, thousandths of a scale.
    // Values are reported as the position gives them, not rounded to whole numbers.
    static constexpr double plainPositionsPerUnit = 10;
    static constexpr double scalePositionsPerUnit = 1000;

    MultiValueSlider(const QString& label, double lower, double upper, Kind kind,
                     std::function<void(double)> onChange, QWidget* parent = nullptr);

    // The shared value (absent when the glyphs differ). Moves the thumb only while the user is
    // not dragging it.
    void setValue(std::optional<double> value);
    std::optional<double> value() const { return value_; }
    double sliderValue() const { return sliderValue_; }
    bool isEditing() const { return isEditing_; }
    double lower() const { return lower_; }
    double upper() const { return upper_; }
    // The thumb position of a value, and the value of a position.
    int positionOf(double value) const;
    double valueAt(int position) const;

    QSlider* slider() const { return slider_; }
    QLabel* valueLabel() const { return valueLabel_; }

  private:
    void resetSliderValue();
    void refreshValueText();
    QString formatted(double value) const;

    double lower_;
    double upper_;
    Kind kind_;
    double positionsPerUnit_;
    std::function<void(double)> onChange_;
    std::optional<double> value_;
    double sliderValue_;
    bool isEditing_ = false;
    QSlider* slider_;
    QLabel* valueLabel_;
};

}  // namespace quillmark::editing
