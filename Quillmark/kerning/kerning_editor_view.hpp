// The kerning tab: on the left the project's kerning pairs with a search field, an add button,
// common-pair generation and a delete button; on the right the adjustment pane of the selected
// pair, or an explanation of kerning. Adding, generating and deleting register no undo steps.
#pragma once

#include <QWidget>
#include <vector>

#include "Quillmark/core/model/kerning_pair.hpp"
#include "Quillmark/core/model/uuid.hpp"

class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace quillmark::core {
class ProjectManager;
}

namespace quillmark::ui {
class ProjectManagerBridge;
}  // namespace quillmark::ui

namespace quillmark::kerning {

class AddKerningPairSheet;
class KerningAdjustmentView;
class KerningPairListModel;

class KerningEditorView : public QWidget {
    Q_OBJECT

  public:
    static constexpr int listPanelWidth = 280;

    explicit KerningEditorView(ui::ProjectManagerBridge& projectManager, QWidget* parent = nullptr);

    // The pairs the list shows: filtered by the search text, in plain name order.
    std::vector<core::KerningPair> filteredPairs() const;
    // Appends the table's pairs that the project's glyphs allow and its pairs lack, and selects
    // the first one added.
    void generateCommonPairs();
    // Clears the selection, then removes every pair with this id (taken by value: it may be
    // the selection that is cleared first).
    void deletePair(core::Uuid pairId);

    bool showAddPairSheet() const { return sheet_ != nullptr; }
    void setShowAddPairSheet(bool show);
    // The add-pair sheet while it is presented.
    AddKerningPairSheet* addPairSheet() const { return sheet_; }

    QToolButton* addButton() const { return addButton_; }
    QLineEdit* searchField() const { return searchField_; }
    QListView* pairList() const { return pairList_; }
    KerningPairListModel* pairModel() const { return model_; }
    QPushButton* generateButton() const { return generateButton_; }
    QToolButton* deleteButton() const { return deleteButton_; }
    QWidget* emptyStateView() const { return emptyState_; }
    QWidget* placeholderView() const { return placeholder_; }
    // The adjustment pane while a pair is shown in the detail, else null.
    KerningAdjustmentView* adjustmentView() const;

    // Re-reads the document.
    void refresh();

  private:
    core::ProjectManager& manager() const;
    QWidget* makeListPanel();
    QWidget* makePlaceholder();
    void refreshList();
    void refreshDetail();
    void rowSelected(const QModelIndex& index);

    ui::ProjectManagerBridge& projectManager_;
    AddKerningPairSheet* sheet_ = nullptr;

    QToolButton* addButton_ = nullptr;
    QLineEdit* searchField_ = nullptr;
    QStackedWidget* listStack_ = nullptr;
    QWidget* emptyState_ = nullptr;
    QListView* pairList_ = nullptr;
    KerningPairListModel* model_ = nullptr;
    QPushButton* generateButton_ = nullptr;
    QToolButton* deleteButton_ = nullptr;
    QStackedWidget* detail_ = nullptr;
    QWidget* placeholder_ = nullptr;
    KerningAdjustmentView* adjustment_ = nullptr;
    bool updatingSelection_ = false;
};

}  // namespace quillmark::kerning
