/*
 * Builds the single-glyph form inside a scroll area: a Character box with the undoable Unicode
 * field and a selectable name label, then a Metrics box with five undoable sliders, each bound to
 * one getter and setter of the glyph with glyphId_. The sliders are kept in sliders_ in build
 * order, which is the list slider() searches. The name label is the only control this class
 * updates itself. It is filled at construction and again on each changed signal of the bridge, and
 * shows empty text when no glyph has the id.
 */
#include "Quillmark/editing/metrics_panel.hpp"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QSlider>
#include <QVBoxLayout>

#include "Quillmark/editing/glyph_binding.hpp"
#include "Quillmark/ui/project_manager_bridge.hpp"
#include "Quillmark/ui/undoable_character_field.hpp"
#include "Quillmark/ui/undoable_scale_slider.hpp"
#include "Quillmark/ui/undoable_slider.hpp"
#include "Quillmark/ui/view_style.hpp"

namespace quillmark::editing {

namespace {

using core::Glyph;

// Returns a titled group box holding a vertical layout, which callers reach through box->layout();
// the character box uses spacing 6 and the metrics box 16.
QGroupBox* section(const QString& title, QWidget* parent, int spacing) {
    auto* box = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(box);
    layout->setSpacing(spacing);
    return box;
}

}  // namespace

MetricsPanel::MetricsPanel(ui::ProjectManagerBridge& projectManager, core::Uuid glyphId,
                           QWidget* parent)
    : QWidget(parent), projectManager_(projectManager), glyphId_(glyphId) {
    setObjectName("metricsPanel");
    setFixedWidth(panelWidth);
    core::ProjectManager& manager = projectManager_.manager();

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setFocusPolicy(Qt::NoFocus);  // a click on a slider leaves the focus where it was
    scroll->setFrameShape(QFrame::NoFrame);
    // The form is resized to the viewport's width, and with no horizontal bar it has to fit within
    // panelWidth.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);

    auto* form = new QWidget;
    auto* formLayout = new QVBoxLayout(form);
    formLayout->setContentsMargins(10, 10, 10, 10);
    formLayout->setSpacing(12);

    QGroupBox* character = section(tr("Character"), form, 6);
    unicodeField_ =
        new ui::UndoableCharacterField(tr("Unicode"), glyphCharacterBinding(manager, glyphId_),
                                       "Change Unicode", projectManager_, character);
    character->layout()->addWidget(unicodeField_);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(tr("Name"), character));
    nameRow->addStretch(1);
    nameText_ = new QLabel(character);
    nameText_->setObjectName("glyphName");
    nameText_->setForegroundRole(ui::style::secondaryLabelRole);
    nameText_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    nameRow->addWidget(nameText_);
    // The cast is needed because layout() returns a plain QLayout, which has no addLayout;
    // section() always installs a QVBoxLayout, so the cast holds.
    static_cast<QVBoxLayout*>(character->layout())->addLayout(nameRow);
    formLayout->addWidget(character);

    QGroupBox* metrics = section(tr("Metrics"), form, 16);
    // Each slider goes both into the Metrics layout and into sliders_, so every slider built here
    // can be found by slider().
    auto addSlider = [&](ui::UndoableSlider* slider) {
        metrics->layout()->addWidget(slider);
        sliders_.push_back(slider);
    };
    // Shortens each binding to a getter and a setter; it captures by reference and is called only
    // while the constructor runs.
    auto binding = [&](GlyphMetricRead read, GlyphMetricAssign assign) {
        return glyphMetricBinding(manager, glyphId_, read, assign);
    };
    addSlider(new ui::UndoableSlider(
        tr("Left Sidebearing"), binding(&Glyph::leftSideBearing, &Glyph::setLeftSideBearing),
        {-100, 300}, "Change Left Sidebearing", projectManager_, metrics));
    addSlider(new ui::UndoableSlider(
        tr("Right Sidebearing"), binding(&Glyph::rightSideBearing, &Glyph::setRightSideBearing),
        {-100, 300}, "Change Right Sidebearing", projectManager_, metrics));
    addSlider(new ui::UndoableSlider(
        tr("Advance Width"), binding(&Glyph::advanceWidth, &Glyph::setAdvanceWidth), {100, 1200},
        "Change Advance Width", projectManager_, metrics));
    addSlider(new ui::UndoableSlider(
        tr("Vertical Offset"), binding(&Glyph::verticalOffset, &Glyph::setVerticalOffset),
        {-500, 600}, "Change Vertical Offset", projectManager_, metrics));
    // Scale uses its own slider type and a fractional range, 0.25 to 2.0, unlike the whole-number
    // point ranges above.
    addSlider(new ui::UndoableScaleSlider(tr("Scale"), binding(&Glyph::scale, &Glyph::setScale),
                                          {0.25, 2.0}, "Scale Glyph", projectManager_, metrics));
    formLayout->addWidget(metrics);
    formLayout->addStretch(1);
    scroll->setWidget(form);

    // Connected before the first refresh below, which fills the name label now.
    connect(&projectManager_, &ui::ProjectManagerBridge::changed, this, [this] { refresh(); });
    refresh();
}

ui::UndoableSlider* MetricsPanel::slider(const QString& label) const {
    for (ui::UndoableSlider* slider : sliders_) {
        // Compares with the inner slider's accessible name rather than any visible text; the first
        // match in build order wins.
        if (slider->slider()->accessibleName() == label) {
            return slider;
        }
    }
    return nullptr;
}

void MetricsPanel::refresh() {
    // When no glyph has this id, the label is cleared instead of keeping the last name.
    const Glyph* glyph = projectManager_.manager().findGlyph(glyphId_);
    nameText_->setText(glyph ? QString::fromStdString(glyph->name) : QString());
}

}  // namespace quillmark::editing
