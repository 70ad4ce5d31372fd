/*
 * Shows and edits the kerning pair at one position of the project's list. A stack switches between
 * the editing content and a "missing" page. refresh rereads the pair on every change signal from
 * the bridge and on every write. It then pushes the title, value text, slider position and canvas
 * inputs. Slider moves, canvas drags and Reset all write through writeValue, which edits the
 * project at once. Undo is registered separately: by the EditSession for the slider, on mouse-up
 * for the canvas, and immediately for Reset. All three take their name and id-based setter from
 * kerningStep.
 */
#include "Quillmark/kerning/kerning_adjustment_view.hpp"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Quillmark/core/document/project_manager.hpp"
#include "Quillmark/kerning/kerning_canvas.hpp"
#include "Quillmark/kerning/kerning_styles.hpp"
#include "Quillmark/platform/unicode.hpp"
#include "Quillmark/ui/mouse_tracking_view.hpp"
#include "Quillmark/ui/project_manager_bridge.hpp"
#include "Quillmark/ui/slider_edit_tracker.hpp"
#include "Quillmark/ui/symbol_images.hpp"
#include "Quillmark/ui/view_style.hpp"

namespace quillmark::kerning {

namespace {

// Exact or canonically equal names match, and the first matching glyph in project order wins. The
// glyph is returned as a copy, so the canvas keeps it until the next refresh replaces it.
std::optional<core::Glyph> glyphNamed(const core::FontProject& project, const std::string& name) {
    for (const core::Glyph& glyph : project.glyphs) {
        if (glyph.name == name || platform::unicode::canonicallyEqual(glyph.name, name)) {
            return glyph;
        }
    }
    return std::nullopt;
}

// Rounded to whole units with a sign always shown: 12.4 gives "+12", -7.8 gives "-8", 0 gives
// "+0".
QString signedWhole(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%+.0f", value);
    return QString::fromLatin1(text);
}

}  // namespace

KerningAdjustmentView::KerningAdjustmentView(ui::ProjectManagerBridge& projectManager,
                                             int pairIndex, QWidget* parent)
    : QWidget(parent), projectManager_(projectManager), pairIndex_(pairIndex) {
    setObjectName("kerningAdjustmentView");
    const QPalette colors = palette();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The content page is added first and the missing page second; refresh finds the missing page
    // by index 1, so this order matters.
    stack_ = new QStackedWidget(this);
    outer->addWidget(stack_);

    content_ = new QWidget;
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(kerning_style::standardPadding, kerning_style::standardPadding,
                               kerning_style::standardPadding, kerning_style::standardPadding);
    QFont titleFont = ui::style::font(ui::style::TextStyle::sectionTitle);
    titleFont.setBold(true);
    title_ = kerning_style::label({}, titleFont, ui::style::primaryLabel(colors));
    title_->setObjectName("kerningAdjustmentTitle");
    header->addWidget(title_);
    header->addStretch(1);
    reset_ = new QPushButton(tr("Reset"));
    reset_->setObjectName("kerningResetButton");
    reset_->setFocusPolicy(Qt::TabFocus);
    connect(reset_, &QPushButton::clicked, this, [this] { resetKerning(); });
    header->addWidget(reset_);
    column->addLayout(header);
    column->addWidget(kerning_style::divider(Qt::Horizontal));

    // The canvas reads the shown pair afresh at every event, so these callbacks never go stale.
    canvas_ = new KerningCanvas;
    // The host forwards mouse events to the canvas. Drags pass the host's size, which the canvas
    // uses to compute its scale.
    host_ = new ui::MouseTrackingView(
        {.onMouseDown = [this](
                            QPointF location,
                            ui::MouseButton button) { canvas_->handleMouseDown(location, button); },
         .onMouseDragged =
             [this](QPointF location) { canvas_->handleMouseDragged(location, host_->size()); },
         .onMouseUp = [this] { canvas_->handleMouseUp(); }},
        canvas_);
    host_->setObjectName("kerningCanvasHost");
    column->addWidget(host_, 1);
    column->addWidget(kerning_style::divider(Qt::Horizontal));

    auto* controls = new QVBoxLayout;
    controls->setContentsMargins(kerning_style::standardPadding, kerning_style::standardPadding,
                                 kerning_style::standardPadding, kerning_style::standardPadding);
    controls->setSpacing(16);
    auto* valueRow = new QHBoxLayout;
    valueRow->addWidget(new QLabel(tr("Kerning Value:")));
    valueRow->addStretch(1);
    value_ = kerning_style::label({}, ui::style::monospacedFont(ui::style::TextStyle::sectionTitle),
                                  ui::style::accent(colors));
    value_->setObjectName("kerningValueText");
    valueRow->addWidget(value_);
    controls->addLayout(valueRow);

    auto* sliderRow = new QHBoxLayout;
    sliderRow->addWidget(kerning_style::label(
        "-200", ui::style::font(ui::style::TextStyle::caption), ui::style::secondaryLabel(colors)));
    slider_ = new QSlider(Qt::Horizontal);
    slider_->setObjectName("kerningSlider");
    slider_->setRange(sliderMinimum, sliderMaximum);
    slider_->setSingleStep(1);
    slider_->setPageStep(10);
    // One press to its release, or one key or wheel step, is one edit.
    session_ = new ui::EditSession<double>(
        projectManager_,
        [this] {
            const core::KerningPair* current = pair();
            return current ? current->value : 0.0;
        },
        [this] { return kerningStep(); }, this);
    // Reports the start and end of each slider edit to the session.
    new ui::SliderEditTracker(slider_, [this](bool editing) { handleSliderEditing(editing); });
    // Every value change, each intermediate position of a drag included, is written to the project
    // at once.
    connect(slider_, &QSlider::valueChanged, this, [this](int position) { sliderMoved(position); });
    sliderRow->addWidget(slider_, 1);
    sliderRow->addWidget(kerning_style::label(
        "+200", ui::style::font(ui::style::TextStyle::caption), ui::style::secondaryLabel(colors)));
    controls->addLayout(sliderRow);
    column->addLayout(controls);
    stack_->addWidget(content_);

    auto* missing = new QWidget;
    missing->setObjectName("pairMissingView");
    auto* missingColumn = new QVBoxLayout(missing);
    missingColumn->setSpacing(12);
    missingColumn->addStretch(1);
    auto* symbol = new QLabel;
    symbol->setPixmap(ui::symbolPixmap(ui::Symbol::exclamationmarkTriangle, 48,
                                       ui::style::secondaryLabel(colors), devicePixelRatioF()));
    symbol->setAlignment(Qt::AlignCenter);
    missingColumn->addWidget(symbol);
    auto* missingText = kerning_style::label(tr("Pair no longer exists"),
                                             ui::style::font(ui::style::TextStyle::sectionTitle),
                                             ui::style::secondaryLabel(colors));
    missingText->setAlignment(Qt::AlignCenter);
    missingColumn->addWidget(missingText);
    missingColumn->addStretch(1);
    stack_->addWidget(missing);

    // Any project change, including this view's own writes, re-reads the pair, so edits from
    // elsewhere are shown too.
    connect(&projectManager_, &ui::ProjectManagerBridge::changed, this, [this] { refresh(); });
    refresh();
}

core::ProjectManager& KerningAdjustmentView::manager() const {
    return projectManager_.manager();
}

void KerningAdjustmentView::setPairIndex(int pairIndex) {
    pairIndex_ = pairIndex;
    refresh();
}

// A negative index or one past the end gives null: with 3 pairs, index 3 is missing. The pointer
// points into the project's vector, so callers fetch it again after any edit instead of keeping
// it.
const core::KerningPair* KerningAdjustmentView::pair() const {
    const auto& pairs = manager().currentProject().kerningPairs;
    if (pairIndex_ < 0 || static_cast<std::size_t>(pairIndex_) >= pairs.size()) {
        return nullptr;
    }
    return &pairs[static_cast<std::size_t>(pairIndex_)];
}

bool KerningAdjustmentView::showsMissingPair() const {
    return stack_->currentWidget() != content_;
}

// The index is checked again right before the edit, so a list that shrank meanwhile is left
// untouched.
void KerningAdjustmentView::writeValue(double value) {
    if (!pair()) {
        return;
    }
    const auto index = static_cast<std::size_t>(pairIndex_);
    manager().editProject(
        [&](core::FontProject& project) { project.kerningPairs[index].value = value; });
    refresh();
}

// The old value is read before writing, because `current` points at the value that writeValue
// overwrites.
void KerningAdjustmentView::resetKerning() {
    const core::KerningPair* current = pair();
    if (!current) {
        return;
    }
    const double oldValue = current->value;
    writeValue(0);
    registerKerningUndo(oldValue, 0);
}

// For the pair A/V the step is named "Change Kerning A/V".
std::optional<ui::EditSession<double>::Step> KerningAdjustmentView::kerningStep() const {
    const core::KerningPair* current = pair();
    if (!current) {
        return std::nullopt;
    }
    return ui::EditSession<double>::Step{
        "Change Kerning " + current->leftGlyph + "/" + current->rightGlyph,
        manager().kerningValueSetter(current->id)};
}

// With no pair shown there is no step, and nothing is registered.
void KerningAdjustmentView::registerKerningUndo(double oldValue, double newValue) {
    if (const auto step = kerningStep()) {
        manager().registerUndoableChange(step->actionName, oldValue, newValue, step->setter);
    }
}

void KerningAdjustmentView::handleSliderEditing(bool editing) {
    session_->setEditing(editing);
}

void KerningAdjustmentView::sliderMoved(int position) {
    const core::KerningPair* current = pair();
    if (!current) {
        return;
    }
    writeValue(position);
}

// When the pair is missing, the canvas inputs are cleared so it drops its glyph copies and
// callbacks and draws nothing.
void KerningAdjustmentView::refresh() {
    const core::KerningPair* current = pair();
    if (!current) {
        stack_->setCurrentWidget(stack_->widget(1));
        canvas_->setInputs({});
        return;
    }
    stack_->setCurrentWidget(content_);
    title_->setText(tr("Adjust Kerning: ") + QString::fromStdString(current->leftGlyph) + " + " +
                    QString::fromStdString(current->rightGlyph));
    value_->setText(signedWhole(current->value));
    // The value is clamped before rounding: 412.6 puts the slider at 300 while the label reads
    // "+413". lround rounds halves away from zero, so -12.5 gives -13.
    const int position = static_cast<int>(
        std::lround(std::clamp(current->value, double(sliderMinimum), double(sliderMaximum))));
    // Blocking signals stops valueChanged from calling sliderMoved. Otherwise the clamped position
    // would be written back over the real value and refresh would run again.
    if (slider_->value() != position) {
        const QSignalBlocker quiet(slider_);
        slider_->setValue(position);
    }

    const core::FontProject& project = manager().currentProject();
    // The glyphs are looked up by name again on each refresh. The value getter and setter read the
    // pair afresh and write through writeValue.
    canvas_->setInputs({
        .leftGlyph = glyphNamed(project, current->leftGlyph),
        .rightGlyph = glyphNamed(project, current->rightGlyph),
        .kerningValue = {[this] {
                             const core::KerningPair* shown = pair();
                             return shown ? shown->value : 0.0;
                         },
                         [this](double value) { writeValue(value); }},
        .registerUndo = [this](double oldValue,
                               double newValue) { registerKerningUndo(oldValue, newValue); },
    });
}

}  // namespace quillmark::kerning
