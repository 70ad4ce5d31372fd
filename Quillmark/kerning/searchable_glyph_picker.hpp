// A labelled search field over a list of glyph names: typing filters the names into a drop-down
// of at most 10 rows laid over the controls below; a click, Return or an exact name picks one,
// shown as a chip beside the text. After a pick the field gives up the focus.
#pragma once

#include <QPointer>
#include <QWidget>
#include <string>
#include <vector>

#include "Quillmark/ui/binding.hpp"

class QLabel;
class QLineEdit;

namespace quillmark::kerning {

class SearchableGlyphPicker : public QWidget {
    Q_OBJECT

  public:
    static constexpr int maximumDropDownRows = 10;

    SearchableGlyphPicker(const QString& label, ui::Binding<std::string> selection,
                          std::vector<std::string> glyphs, QWidget* parent = nullptr);
    ~SearchableGlyphPicker() override;

    // All names while the search text is empty, else those that contain it (case-insensitive),
    // in the order of the list.
    std::vector<std::string> filteredGlyphs() const;
    // The drop-down row was clicked, or Return picked the first match.
    void selectGlyph(std::string name);
    void selectFirstMatch();

    QLineEdit* lineEdit() const { return field_; }
    QLabel* chip() const { return chip_; }
    // The drop-down while it is shown, else null; its rows are buttons named by their glyph.
    QWidget* dropDown() const;
    std::vector<std::string> dropDownNames() const;

    // Re-reads the selection (the chip and the drop-down's marks).
    void refresh();

  signals:
    // A name was picked from the drop-down (a click or Return); the field has given up the focus.
    void glyphPicked();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    class FieldFrame;
    class DropDown;

    std::string searchText() const;
    void searchTextChanged();
    void refreshDropDown();
    void placeDropDown();

    ui::Binding<std::string> selection_;
    std::vector<std::string> glyphs_;
    FieldFrame* frame_;
    QLineEdit* field_;
    QLabel* chip_;
    // Laid over the window's other controls, so a child of the window, not of the picker.
    QPointer<DropDown> dropDown_;
};

}  // namespace quillmark::kerning
