// The window-modal sheet that adds one kerning pair: a searchable picker for the left and for
// the right glyph, Cancel, and Add Pair, which appends the pair with value 0 and reports its id.
#pragma once

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "Quillmark/core/model/uuid.hpp"

class QPushButton;

namespace quillmark::core {
class ProjectManager;
}

namespace quillmark::ui {
class ProjectManagerBridge;
}  // namespace quillmark::ui

namespace quillmark::kerning {

class SearchableGlyphPicker;

class AddKerningPairSheet : public QDialog {
    Q_OBJECT

  public:
    using PairAdded = std::function<void(const core::Uuid&)>;

    AddKerningPairSheet(ui::ProjectManagerBridge& projectManager, PairAdded onPairAdded,
                        QWidget* parent = nullptr);

    // The project's glyph names in plain code-point order, equal names kept.
    std::vector<std::string> availableGlyphs() const;
    // The first two available names become the left and the right glyph.
    void selectDefaultGlyphs();
    void addPair();

    const std::string& leftGlyph() const { return leftGlyph_; }
    const std::string& rightGlyph() const { return rightGlyph_; }
    SearchableGlyphPicker* leftPicker() const { return leftPicker_; }
    SearchableGlyphPicker* rightPicker() const { return rightPicker_; }
    QPushButton* addButton() const { return addButton_; }
    QPushButton* cancelButton() const { return cancelButton_; }

    // Each time the sheet comes on screen the default names are chosen again.
    void setVisible(bool visible) override;

  private:
    core::ProjectManager& manager() const;
    void selectionChanged();

    ui::ProjectManagerBridge& projectManager_;
    PairAdded onPairAdded_;
    std::string leftGlyph_;
    std::string rightGlyph_;
    SearchableGlyphPicker* leftPicker_;
    SearchableGlyphPicker* rightPicker_;
    QPushButton* cancelButton_;
    QPushButton* addButton_;
};

}  // namespace quillmark::kerning
