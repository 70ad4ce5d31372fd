/*
 * Builds the preview strip: a header with the preset menu button and the size slider, the
 * sample-text editor, and a VectorPreviewView that fills the remaining height. refreshPreview
 * hands the view the current text, size, project lists and selected tab. It runs on every bridge
 * change signal, text edit, preset choice and size change. A project-manager observer bumps
 * listsRevision_ synchronously, and the view reads that counter through a pointer. Clicks in the
 * view come back through handlePairClicked, which finds or creates a kerning pair and selects it,
 * and through handleGlyphClicked, which selects the named glyph. The destructor removes the
 * observer registered in the constructor.
 */
#include "Quillmark/preview/preview_panel.hpp"

#include <QActionGroup>
#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "Quillmark/core/document/project_manager.hpp"
#include "Quillmark/platform/unicode.hpp"
#include "Quillmark/preview/plain_text_editor.hpp"
#include "Quillmark/preview/vector_preview_view.hpp"
#include "Quillmark/ui/menu_text.hpp"
#include "Quillmark/ui/project_manager_bridge.hpp"
#include "Quillmark/ui/view_style.hpp"

namespace quillmark::preview {

namespace {

// Fixed height of the sample-text box, in pixels; editorInset is the text's padding inside it.
constexpr int editorHeight = 84;
constexpr double editorInset = 8;

// The menu label's two small symbols: left-aligned text lines, and a downward chevron.
QPixmap labelSymbol(bool chevron, int size, const QColor& color) {
    // The pixmap is sized in device pixels and tagged with the ratio, so the symbol stays sharp on
    // high-density screens.
    const qreal ratio = qApp->devicePixelRatio();
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The stroke scales with the symbol: a size of 18 gives a 2-pixel pen, and any size up to 9
    // gives 1.
    painter.setPen(
        QPen(color, std::max(1.0, size / 9.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const double s = size;
    if (chevron) {
        painter.drawPolyline(
            QPolygonF({{0.2 * s, 0.38 * s}, {0.5 * s, 0.66 * s}, {0.8 * s, 0.38 * s}}));
    } else {
        // Four rows at 0.2, 0.4, 0.6 and 0.8 of the height, each starting at 0.1, with ragged
        // lengths.
        const double lengths[] = {0.8, 0.55, 0.8, 0.45};
        for (int row = 0; row < 4; ++row) {
            const double y = (0.2 + 0.2 * row) * s;
            painter.drawLine(QPointF(0.1 * s, y), QPointF((0.1 + lengths[row]) * s, y));
        }
    }
    return pixmap;
}

// Moves a slider one single step per wheel notch (a slider's own wheel moves several).
class WheelNotchStepper : public QObject {
  public:
    // Parented to the slider, so it is destroyed with it.
    explicit WheelNotchStepper(QSlider* slider) : QObject(slider), slider_(slider) {
        slider->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Every wheel event on the slider is consumed below, so the slider's own multi-step
        // handling never runs.
        if (watched != slider_ || event->type() != QEvent::Wheel) {
            return false;
        }
        const auto* wheel = static_cast<QWheelEvent*>(event);
        const QPoint angle = wheel->angleDelta();
        // Up and left scroll towards the larger values, as the slider's own wheel does.
        int delta = angle.y() != 0 ? angle.y() : -angle.x();
        if (wheel->inverted()) {
            delta = -delta;
        }
        // Small deltas, as from a touchpad, build up until a whole notch is reached. Three events
        // of 40 leave 40, then 80, then 120, which makes one notch and leaves 0.
        pending_ += delta;
        // Division truncates toward zero, so -130 gives -1 notch and keeps -10 for the next event.
        const int notches = pending_ / QWheelEvent::DefaultDeltasPerStep;
        pending_ -= notches * QWheelEvent::DefaultDeltasPerStep;
        if (notches != 0) {
            slider_->setValue(slider_->value() + notches * slider_->singleStep());
        }
        return true;
    }

  private:
    QSlider* slider_;
    int pending_ = 0;
};

QLabel* symbolLabel(bool chevron, int size, const QColor& color, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setPixmap(labelSymbol(chevron, size, color));
    // Lets clicks pass through to the tool button underneath.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

}  // namespace

PreviewPanel::PreviewPanel(ui::ProjectManagerBridge& projectManager, QWidget* parent)
    : QWidget(parent),
      projectManager_(projectManager),
      previewText_(TextPreset::presets().front().text),
      selectedPreset_(TextPreset::presets().front()) {
    setObjectName("previewPanel");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(makeHeader());
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    column->addWidget(divider);
    column->addWidget(makeEditor());
    preview_ = new VectorPreviewView({}, this);
    column->addWidget(preview_, 1);

    // Counts every project change as it happens. The counter is read by the view through the
    // pointer given in refreshPreview, which needs no refresh call to see it.
    observerId_ = projectManager_.manager().addChangedObserver(
        [this](const core::ProjectManager::Change&) { ++listsRevision_; });
    connect(&projectManager_, &ui::ProjectManagerBridge::changed, this,
            [this] { refreshPreview(); });
    // Both calls need the widgets made above.
    refreshHeader();
    refreshPreview();
}

PreviewPanel::~PreviewPanel() {
    projectManager_.manager().removeObserver(observerId_);
}

QWidget* PreviewPanel::makeHeader() {
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(16, 12, 16, 12);

    auto* title = new QLabel(tr("Font Preview"), header);
    title->setObjectName("previewTitle");
    title->setFont(ui::style::font(ui::style::TextStyle::headline));
    row->addWidget(title);
    row->addStretch(1);

    presetButton_ = new QToolButton(header);
    presetButton_->setObjectName("presetMenuButton");
    presetButton_->setAutoRaise(true);
    presetButton_->setPopupMode(QToolButton::InstantPopup);
    // Hides Qt's own menu arrow, since the button draws its chevron as a child label.
    presetButton_->setStyleSheet("QToolButton::menu-indicator { image: none; width: 0px; }");
    auto* label = new QHBoxLayout(presetButton_);
    label->setContentsMargins(6, 2, 6, 2);
    label->setSpacing(4);
    const QColor text = palette().color(QPalette::ButtonText);
    const int symbolSize = QFontMetrics(font()).height();
    label->addWidget(symbolLabel(false, symbolSize, text, presetButton_));
    presetName_ = new QLabel(presetButton_);
    presetName_->setObjectName("presetName");
    presetName_->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->addWidget(presetName_);
    label->addWidget(
        symbolLabel(true, QFontMetrics(ui::style::font(ui::style::TextStyle::caption)).height(),
                    text, presetButton_));

    presetMenu_ = new QMenu(presetButton_);
    presetMenu_->setObjectName("presetMenu");
    auto* group = new QActionGroup(presetMenu_);
    group->setExclusive(true);
    for (const TextPreset& preset : TextPreset::presets()) {
        QAction* item = presetMenu_->addAction(ui::verbatimMenuText(preset.name));
        item->setCheckable(true);
        group->addAction(item);
        // The reference points into the static preset list, which lives for the whole process.
        connect(item, &QAction::triggered, this, [this, &preset] { choosePreset(preset); });
    }
    presetButton_->setMenu(presetMenu_);
    row->addWidget(presetButton_);
    row->addStretch(1);

    auto* size = new QHBoxLayout;
    size->setSpacing(8);
    auto* sizeTitle = new QLabel(tr("Size:"), header);
    sizeTitle->setFont(ui::style::font(ui::style::TextStyle::subheadline));
    size->addWidget(sizeTitle);
    sizeSlider_ = new QSlider(Qt::Horizontal, header);
    sizeSlider_->setObjectName("fontSizeSlider");
    sizeSlider_->setFixedWidth(120);
    // Whole points times 100: 1200 to 14400.
    sizeSlider_->setRange(static_cast<int>(minFontSize * sliderUnitsPerPoint),
                          static_cast<int>(maxFontSize * sliderUnitsPerPoint));
    // Arrow keys and wheel notches move by a point, page keys and groove clicks by ten; a
    // click gives it the keyboard focus.
    sizeSlider_->setSingleStep(sliderUnitsPerPoint);
    sizeSlider_->setPageStep(10 * sliderUnitsPerPoint);
    sizeSlider_->setFocusPolicy(Qt::StrongFocus);
    new WheelNotchStepper(sizeSlider_);
    // Slider units go back to points here; setFontSize then rounds them.
    connect(sizeSlider_, &QSlider::valueChanged, this,
            [this](int value) { setFontSize(static_cast<double>(value) / sliderUnitsPerPoint); });
    size->addWidget(sizeSlider_);
    sizeLabel_ = new QLabel(header);
    sizeLabel_->setObjectName("fontSizeLabel");
    sizeLabel_->setFont(ui::style::font(ui::style::TextStyle::subheadline));
    sizeLabel_->setFixedWidth(40);
    sizeLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    size->addWidget(sizeLabel_);
    row->addLayout(size);
    return header;
}

QWidget* PreviewPanel::makeEditor() {
    auto* box = new QWidget(this);
    box->setObjectName("previewTextBox");
    box->setFixedHeight(editorHeight);
    box->setBackgroundRole(QPalette::Base);
    box->setAutoFillBackground(true);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The editor reads and writes the sample text through this getter and setter pair; each write
    // redraws the preview.
    editor_ = new PlainTextEditor({[this] { return previewText_; },
                                   [this](std::string text) {
                                       previewText_ = std::move(text);
                                       refreshPreview();
                                   }},
                                  QApplication::font(), QSizeF(editorInset, editorInset), box);
    column->addWidget(editor_, 1);
    auto* separator = new QWidget(box);
    separator->setFixedHeight(1);
    separator->setBackgroundRole(QPalette::Mid);
    separator->setAutoFillBackground(true);
    column->addWidget(separator);
    return box;
}

void PreviewPanel::refreshHeader() {
    presetName_->setText(QString::fromStdString(selectedPreset_.name));
    // The button is sized to its child layout, which follows the length of the preset name.
    presetButton_->setFixedSize(presetButton_->layout()->sizeHint());
    const std::vector<TextPreset>& presets = TextPreset::presets();
    const QList<QAction*> items = presetMenu_->actions();
    // Menu actions are matched to presets by position, which holds because makeHeader adds them in
    // presets() order.
    for (std::size_t i = 0; i < presets.size() && i < static_cast<std::size_t>(items.size()); ++i) {
        items[static_cast<int>(i)]->setChecked(presets[i].id == selectedPreset_.id);
    }
    // Without the blocker, setValue would emit valueChanged and call setFontSize, which calls back
    // into this method.
    const QSignalBlocker blocker(sizeSlider_);
    // Snaps the slider to the stored whole-point size.
    sizeSlider_->setValue(static_cast<int>(std::lround(fontSize_ * sliderUnitsPerPoint)));
    // fontSize_ is already whole, so the cast only drops the ".0".
    sizeLabel_->setText(tr("%1pt").arg(static_cast<long long>(fontSize_)));
}

void PreviewPanel::choosePreset(const TextPreset& preset) {
    selectedPreset_ = preset;
    previewText_ = preset.text;
    // The editor re-reads the replaced text through its getter.
    editor_->updateView();
    refreshHeader();
    refreshPreview();
}

void PreviewPanel::setFontSize(double points) {
    // A slider value of 2349 arrives as 23.49 and is stored as 23.
    fontSize_ = std::round(points);
    refreshHeader();
    refreshPreview();
}

void PreviewPanel::refreshPreview() {
    const core::ProjectManager& manager = projectManager_.manager();
    const core::FontProject& project = manager.currentProject();
    preview_->setInputs({
        .text = previewText_,
        .glyphs = &project.glyphs,
        .kerningPairs = &project.kerningPairs,
        .metrics = PreviewMetrics::of(project),
        .fontSize = fontSize_,
        .listsRevision = &listsRevision_,
        .interactiveKerningMode = manager.selectedTab() == 1,
        .interactiveGlyphMode = manager.selectedTab() == 0,
        .onPairClicked = [this](const std::string& left,
                                const std::string& right) { handlePairClicked(left, right); },
        .onGlyphClicked = [this](const std::string& name) { handleGlyphClicked(name); },
    });
}

void PreviewPanel::handlePairClicked(const std::string& left, const std::string& right) {
    core::ProjectManager& manager = projectManager_.manager();
    const std::vector<core::KerningPair>& pairs = manager.currentProject().kerningPairs;
    // Names compare under canonical equivalence, so a differently composed spelling still finds
    // the existing pair.
    const auto found = std::find_if(pairs.begin(), pairs.end(), [&](const core::KerningPair& p) {
        return platform::unicode::canonicallyEqual(p.leftGlyph, left) &&
               platform::unicode::canonicallyEqual(p.rightGlyph, right);
    });
    core::Uuid pairId;
    if (found != pairs.end()) {
        pairId = found->id;
    } else {
        // A new pair with value 0 is added without an undo step; its id is read before the copy
        // goes into the project.
        core::KerningPair pair{.leftGlyph = left, .rightGlyph = right, .value = 0};
        pairId = pair.id;
        manager.editProjectWithoutUndo(
            [&pair](core::FontProject& project) { project.kerningPairs.push_back(pair); });
    }
    manager.setSelectedKerningPairId(pairId);
}

void PreviewPanel::handleGlyphClicked(const std::string& glyphName) {
    core::ProjectManager& manager = projectManager_.manager();
    const std::vector<core::Glyph>& glyphs = manager.currentProject().glyphs;
    const auto found = std::find_if(glyphs.begin(), glyphs.end(), [&](const core::Glyph& g) {
        return platform::unicode::canonicallyEqual(g.name, glyphName);
    });
    // A name that matches no glyph changes nothing.
    if (found != glyphs.end()) {
        manager.selectGlyph(found->id);
    }
}

}  // namespace quillmark::preview
