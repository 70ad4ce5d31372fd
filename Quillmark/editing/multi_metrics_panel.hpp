// The right column of the multi-glyph editor: the count of selected glyphs and five sliders
// that set one metric to the same value on every selected glyph, one undo group per change.
#pragma once

#include <QWidget>
#include <array>
#include <optional>
#include <vector>

#include "Quillmark/core/model/glyph.hpp"

class QLabel;

namespace quillmark::core {
class ProjectManager;
}

namespace quillmark::editing {

class MultiValueSlider;

class MultiMetricsPanel : public QWidget {
    Q_OBJECT

  public:
    static constexpr int panelWidth = 280;

    // The five metrics in the order of the sliders.
    enum class Metric { leftSideBearing, rightSideBearing, advanceWidth, verticalOffset, scale };

    MultiMetricsPanel(core::ProjectManager& manager, QWidget* parent = nullptr);

    // Shows these glyphs (the selected ones): their count and the values they share.
    void setGlyphs(const std::vector<core::Glyph>& glyphs);

    // The value every glyph has for this metric (exact equality); none for differing values
    // or no glyphs.
    static std::optional<double> commonValue(const std::vector<core::Glyph>& glyphs, Metric metric);
    // Records the undo group with copies of the selected glyphs, then gives each the advance
    // width v, its right side bearing following; the outline stays where it is.
    void applyAdvanceWidth(double v);

    MultiValueSlider* slider(Metric metric) const {
        return sliders_[static_cast<std::size_t>(metric)];
    }
    QLabel* unicodeValue() const { return unicodeValue_; }
    QLabel* nameValue() const { return nameValue_; }

  private:
    core::ProjectManager& manager_;
    std::array<MultiValueSlider*, 5> sliders_{};
    QLabel* unicodeValue_;
    QLabel* nameValue_;
};

}  // namespace quillmark::editing
