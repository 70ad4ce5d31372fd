/*
 * Builds and runs the sheet that adds one kerning pair. The two pickers hold no choice of their
 * own. They read it from leftGlyph_ and rightGlyph_ through getter lambdas and store a pick
 * through setter lambdas. Every store then goes through selectionChanged, which enables Add Pair
 * only when both names are set and refreshes both pickers. Showing the sheet selects default names
 * again. Add Pair appends the pair through the project manager, reports its id and then closes the
 * sheet as accepted.
 */
#include "Quillmark/kerning/add_kerning_pair_sheet.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "Quillmark/core/document/project_manager.hpp"
#include "Quillmark/kerning/kerning_styles.hpp"
#include "Quillmark/kerning/kerning_text.hpp"
#include "Quillmark/kerning/searchable_glyph_picker.hpp"
#include "Quillmark/ui/project_manager_bridge.hpp"
#include "Quillmark/ui/view_style.hpp"

namespace quillmark::kerning {

// selectionChanged uses the add button and both pickers, so it is first called at the end, once
// all of them exist.
AddKerningPairSheet::AddKerningPairSheet(ui::ProjectManagerBridge& projectManager,
                                         PairAdded onPairAdded, QWidget* parent)
    : QDialog(parent), projectManager_(projectManager), onPairAdded_(std::move(onPairAdded)) {
    setObjectName("addKerningPairSheet");
    setWindowTitle(tr("Add Kerning Pair"));
    // Window-modal: only the parent window is blocked while the sheet is open.
    setWindowModality(Qt::WindowModal);
    setFixedWidth(450);
    setMinimumHeight(550);
    resize(450, 550);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kerning_style::standardPadding, kerning_style::standardPadding,
                               kerning_style::standardPadding, kerning_style::standardPadding);
    column->setSpacing(20);
    auto* title = new QLabel(tr("Add Kerning Pair"));
    title->setFont(ui::style::font(ui::style::TextStyle::title));
    column->addWidget(title, 0, Qt::AlignHCenter);

    auto* pickers = new QVBoxLayout;
    pickers->setContentsMargins(kerning_style::standardPadding, kerning_style::standardPadding,
                                kerning_style::standardPadding, kerning_style::standardPadding);
    pickers->setSpacing(16);
    // The names are read once here and given to both pickers.
    const std::vector<std::string> names = availableGlyphs();
    // The getter shows the picker the current left name; the setter stores a pick and re-evaluates
    // the Add Pair button.
    leftPicker_ = new SearchableGlyphPicker(tr("Left Glyph"),
                                            {[this] { return leftGlyph_; },
                                             [this](std::string name) {
                                                 leftGlyph_ = std::move(name);
                                                 selectionChanged();
                                             }},
                                            names);
    rightPicker_ = new SearchableGlyphPicker(tr("Right Glyph"),
                                             {[this] { return rightGlyph_; },
                                              [this](std::string name) {
                                                  rightGlyph_ = std::move(name);
                                                  selectionChanged();
                                              }},
                                             names);
    pickers->addWidget(leftPicker_);
    pickers->addWidget(rightPicker_);
    column->addLayout(pickers);
    column->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(kerning_style::standardPadding, kerning_style::standardPadding,
                                kerning_style::standardPadding, kerning_style::standardPadding);
    cancelButton_ = new QPushButton(tr("Cancel"));
    // Without this, focusing Cancel would make it the button Enter presses. With it, Enter still
    // goes to Add Pair, the dialog's default.
    cancelButton_->setAutoDefault(false);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancelButton_);
    buttons->addStretch(1);
    addButton_ = new QPushButton(tr("Add Pair"));
    addButton_->setObjectName("addPairButton");
    addButton_->setDefault(true);
    // The pair is added and reported before accept() closes the sheet.
    connect(addButton_, &QPushButton::clicked, this, [this] {
        addPair();
        accept();
    });
    buttons->addWidget(addButton_);
    column->addLayout(buttons);
    // A pick moves the keyboard on: from the left glyph to the right one, then to Add Pair.
    connect(leftPicker_, &SearchableGlyphPicker::glyphPicked, this,
            [this] { rightPicker_->lineEdit()->setFocus(Qt::TabFocusReason); });
    connect(rightPicker_, &SearchableGlyphPicker::glyphPicked, this, [this] {
        // A disabled button cannot take focus, so focus falls back to Cancel when either name is
        // still empty.
        if (addButton_->isEnabled()) {
            addButton_->setFocus(Qt::TabFocusReason);
        } else {
            cancelButton_->setFocus(Qt::TabFocusReason);
        }
    });
    selectionChanged();
}

core::ProjectManager& AddKerningPairSheet::manager() const {
    return projectManager_.manager();
}

// Names are paired with their sort key and stable-sorted. u32string's < compares element by
// element, and names with equal keys keep their project order.
std::vector<std::string> AddKerningPairSheet::availableGlyphs() const {
    std::vector<std::pair<std::u32string, std::string>> keyed;
    for (const core::Glyph& glyph : manager().currentProject().glyphs) {
        keyed.emplace_back(plainOrderKey(glyph.name), glyph.name);
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> names;
    names.reserve(keyed.size());
    for (auto& entry : keyed) {
        names.push_back(std::move(entry.second));
    }
    return names;
}

// With one glyph only the left name changes; with none neither does. Either way the button state
// and pickers are refreshed.
void AddKerningPairSheet::selectDefaultGlyphs() {
    const std::vector<std::string> names = availableGlyphs();
    if (!names.empty()) {
        leftGlyph_ = names[0];
    }
    if (names.size() >= 2) {
        rightGlyph_ = names[1];
    }
    selectionChanged();
}

// The method checks neither for empty names nor for an existing pair with the same names. The Add
// Pair button is enabled only when both names are set.
void AddKerningPairSheet::addPair() {
    core::KerningPair pair;
    pair.leftGlyph = leftGlyph_;
    pair.rightGlyph = rightGlyph_;
    // The id is copied before the pair is moved into the project; after the move it would be read
    // from a moved-from object.
    const core::Uuid pairId = pair.id;
    manager().editProject(
        [&](core::FontProject& project) { project.kerningPairs.push_back(std::move(pair)); });
    // The callback is optional; an empty one is skipped.
    if (onPairAdded_) {
        onPairAdded_(pairId);
    }
}

void AddKerningPairSheet::selectionChanged() {
    addButton_->setEnabled(!leftGlyph_.empty() && !rightGlyph_.empty());
    leftPicker_->refresh();
    rightPicker_->refresh();
}

// Defaults are chosen only on the hidden-to-shown change and before QDialog shows, so the pickers
// already show them. Calling setVisible(true) on a visible sheet keeps the current picks. Focus is
// set after showing because a hidden widget cannot take it.
void AddKerningPairSheet::setVisible(bool visible) {
    if (visible && !isVisible()) {
        selectDefaultGlyphs();
    }
    QDialog::setVisible(visible);
    if (visible) {
        leftPicker_->lineEdit()->setFocus(Qt::OtherFocusReason);
    }
}

}  // namespace quillmark::kerning
