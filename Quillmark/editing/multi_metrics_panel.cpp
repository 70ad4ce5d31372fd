/*
 * The multi-glyph form: a disabled, dimmed Character box showing "Multiple" and the selection
 * count, and five MultiValueSliders indexed by Metric. setGlyphs sets each slider to the value
 * every glyph shares, or to none when they differ. Slider changes go straight to the
 * ProjectManager. Four metrics pass through applyMetricsToSelectedGlyphs with only their own value
 * set. Advance width goes through applyAdvanceWidth, which edits each selected glyph one at a
 * time.
 */
#include "Quillmark/editing/multi_metrics_panel.hpp"

#include <QGraphicsOpacityEffect>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "Quillmark/core/document/project_manager.hpp"
#include "Quillmark/editing/multi_value_slider.hpp"
#include "Quillmark/ui/view_style.hpp"

namespace quillmark::editing {

namespace {

// The switch covers every Metric; the trailing 0 is reached only for a value outside the enum.
double metricOf(const core::Glyph& glyph, MultiMetricsPanel::Metric metric) {
    switch (metric) {
        case MultiMetricsPanel::Metric::leftSideBearing:
            return glyph.leftSideBearing();
        case MultiMetricsPanel::Metric::rightSideBearing:
            return glyph.rightSideBearing();
        case MultiMetricsPanel::Metric::advanceWidth:
            return glyph.advanceWidth();
        case MultiMetricsPanel::Metric::verticalOffset:
            return glyph.verticalOffset();
        case MultiMetricsPanel::Metric::scale:
            return glyph.scale();
    }
    return 0;
}

// One read-only row: the label, a flexible space, the value in the secondary colour.
QLabel* addValueRow(QVBoxLayout* section, const QString& label, QWidget* parent) {
    // The row layout becomes the section's child through addLayout; both labels belong to parent.
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(label, parent));
    row->addStretch(1);
    auto* value = new QLabel(parent);
    value->setForegroundRole(ui::style::secondaryLabelRole);
    row->addWidget(value);
    section->addLayout(row);
    return value;
}

}  // namespace

MultiMetricsPanel::MultiMetricsPanel(core::ProjectManager& manager, QWidget* parent)
    : QWidget(parent), manager_(manager) {
    setObjectName("multiMetricsPanel");
    setFixedWidth(panelWidth);
    auto* form = new QVBoxLayout(this);

    auto* character = new QGroupBox(tr("Character"), this);
    auto* characterRows = new QVBoxLayout(character);
    unicodeValue_ = addValueRow(characterRows, tr("Unicode"), character);
    // Set once, since the Unicode field never depends on which glyphs are selected.
    unicodeValue_->setText(tr("Multiple"));
    nameValue_ = addValueRow(characterRows, tr("Name"), character);
    // Several glyphs' character and names cannot be edited here.
    character->setEnabled(false);
    // The effect is owned by the box and dims it further than the disabled look alone.
    auto* dimmed = new QGraphicsOpacityEffect(character);
    dimmed->setOpacity(0.6);
    character->setGraphicsEffect(dimmed);
    form->addWidget(character);

    auto* metrics = new QGroupBox(tr("Metrics"), this);
    auto* sliders = new QVBoxLayout(metrics);
    sliders->setSpacing(16);
    // An empty optional leaves that metric unchanged, so each row below fills just one argument.
    auto apply = [this](std::optional<double> lsb, std::optional<double> rsb,
                        std::optional<double> offset, std::optional<double> scale) {
        manager_.applyMetricsToSelectedGlyphs(lsb, rsb, offset, scale);
    };
    struct Row {
        Metric metric;
        QString label;
        double lower;
        double upper;
        MultiValueSlider::Kind kind;
        std::function<void(double)> onChange;
    };
    // sliders_ is indexed by the Metric value rather than by row order, and setGlyphs casts each
    // index back to a Metric.
    const Row rows[] = {
        {Metric::leftSideBearing, tr("Left Sidebearing"), -100, 300, MultiValueSlider::Kind::plain,
         [apply](double v) { apply(v, {}, {}, {}); }},
        {Metric::rightSideBearing, tr("Right Sidebearing"), -100, 300,
         MultiValueSlider::Kind::plain, [apply](double v) { apply({}, v, {}, {}); }},
        {Metric::advanceWidth, tr("Advance Width"), 100, 1200, MultiValueSlider::Kind::plain,
         [this](double v) { applyAdvanceWidth(v); }},
        {Metric::verticalOffset, tr("Vertical Offset"), -500, 600, MultiValueSlider::Kind::plain,
         [apply](double v) { apply({}, {}, v, {}); }},
        {Metric::scale, tr("Scale"), 0.25, 2.0, MultiValueSlider::Kind::scale,
         [apply](double v) { apply({}, {}, {}, v); }},
    };
    for (const Row& row : rows) {
        auto* slider =
            new MultiValueSlider(row.label, row.lower, row.upper, row.kind, row.onChange, metrics);
        sliders_[static_cast<std::size_t>(row.metric)] = slider;
        sliders->addWidget(slider);
    }
    form->addWidget(metrics);
    form->addStretch(1);
}

void MultiMetricsPanel::setGlyphs(const std::vector<core::Glyph>& glyphs) {
    // tr() gives the format string, converted to UTF-8 for asprintf; three glyphs give "3
    // selected".
    nameValue_->setText(QString::asprintf(tr("%lld selected").toUtf8().constData(),
                                          static_cast<long long>(glyphs.size())));
    for (std::size_t i = 0; i < sliders_.size(); ++i) {
        // Each slider gets the shared value, or none when the glyphs differ or there are none.
        sliders_[i]->setValue(commonValue(glyphs, static_cast<Metric>(i)));
    }
}

std::optional<double> MultiMetricsPanel::commonValue(const std::vector<core::Glyph>& glyphs,
                                                     Metric metric) {
    // An empty list has no common value.
    if (glyphs.empty()) {
        return std::nullopt;
    }
    // Example: left sidebearings 10, 10, 12 give none; 10, 10, 10 give 10.
    const double first = metricOf(glyphs.front(), metric);
    for (const core::Glyph& glyph : glyphs) {
        // Exact equality, so 0 and -0 count as one value.
        if (metricOf(glyph, metric) != first) {
            return std::nullopt;
        }
    }
    return first;
}

void MultiMetricsPanel::applyAdvanceWidth(double v) {
    // With no value given, this records the undo group with the copies and changes nothing.
    manager_.applyMetricsToSelectedGlyphs(std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    // The loop walks a copy of the selection, not the manager's own set, while editGlyph runs.
    const core::ProjectManager::GlyphIdSet selection = manager_.selectedGlyphIds();
    for (const core::Uuid& id : selection) {
        // Each selected glyph is edited on its own; an id that names no glyph is left to
        // editGlyph.
        manager_.editGlyph(id, [v](core::Glyph& glyph) { glyph.setAdvanceWidth(v); });
    }
}

}  // namespace quillmark::editing
