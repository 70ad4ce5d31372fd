/*
 * Builds the kerning tab and keeps it in step with the project manager through one path: each
 * `changed` signal from the bridge calls refresh. Refresh enables the add and generate buttons
 * only when there are two or more glyphs, rebuilds the list, then switches the detail between the
 * placeholder and a single adjustment pane. The list's selection and the manager's selected pair
 * id drive each other. A row the user picks writes the id through rowSelected, and refreshList
 * writes the id back into the view with updatingSelection_ set so that echo is ignored. Pair edits
 * made here go through editProjectWithoutUndo.
 */
#include "Quillmark/kerning/kerning_editor_view.hpp"

#include <QFrame>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "Quillmark/core/document/project_manager.hpp"
#include "Quillmark/kerning/add_kerning_pair_sheet.hpp"
#include "Quillmark/kerning/common_kerning_pairs.hpp"
#include "Quillmark/kerning/kerning_adjustment_view.hpp"
#include "Quillmark/kerning/kerning_pair_list.hpp"
#include "Quillmark/kerning/kerning_pair_row.hpp"
#include "Quillmark/kerning/kerning_styles.hpp"
#include "Quillmark/ui/project_manager_bridge.hpp"
#include "Quillmark/ui/symbol_images.hpp"
#include "Quillmark/ui/view_style.hpp"

namespace quillmark::kerning {

namespace {

// Renders the pixmap at the label's own device pixel ratio. The label has no parent until a layout
// takes it.
QLabel* symbolLabel(ui::Symbol symbol, int size, const QColor& color) {
    auto* label = new QLabel;
    label->setPixmap(ui::symbolPixmap(symbol, size, color, label->devicePixelRatioF()));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// A block filled with a tint, behind rounded corners.
class TintedBox : public QWidget {
  public:
    TintedBox(QColor tint, qreal radius) : tint_(tint), radius_(radius) {}

  protected:
    // Fills the whole widget rect with the tint on each paint; antialiasing smooths the rounded
    // corners, and child widgets draw on top.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), radius_, radius_);
        painter.fillPath(shape, tint_);
    }

  private:
    QColor tint_;
    qreal radius_;
};

}  // namespace

// The panel must be built before refresh runs, because refresh reads addButton_, generateButton_,
// the list and the detail stack. The final refresh makes the tab match the project when it is
// created rather than on the first change.
KerningEditorView::KerningEditorView(ui::ProjectManagerBridge& projectManager, QWidget* parent)
    : QWidget(parent), projectManager_(projectManager) {
    setObjectName("kerningEditorView");
    auto* columns = new QHBoxLayout(this);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(0);
    QWidget* listPanel = makeListPanel();
    listPanel->setFixedWidth(listPanelWidth);
    columns->addWidget(listPanel);
    columns->addWidget(kerning_style::divider(Qt::Vertical));

    // The detail starts with only the placeholder; refreshDetail adds, retargets or removes the
    // adjustment pane later.
    detail_ = new QStackedWidget;
    placeholder_ = makePlaceholder();
    detail_->addWidget(placeholder_);
    columns->addWidget(detail_, 1);

    // generateCommonPairs, deletePair and rowSelected never refresh the view themselves; the
    // widgets update only through this connection.
    connect(&projectManager_, &ui::ProjectManagerBridge::changed, this, [this] { refresh(); });
    refresh();
}

core::ProjectManager& KerningEditorView::manager() const {
    return projectManager_.manager();
}

QWidget* KerningEditorView::makeListPanel() {
    const QPalette colors = palette();
    auto* panel = new QWidget;
    panel->setObjectName("kerningPairListPanel");
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(kerning_style::standardPadding, kerning_style::standardPadding,
                               kerning_style::standardPadding, kerning_style::standardPadding);
    header->addWidget(kerning_style::label(tr("Kerning Pairs"),
                                           ui::style::font(ui::style::TextStyle::headline),
                                           ui::style::primaryLabel(colors)));
    header->addStretch(1);
    addButton_ = new QToolButton;
    addButton_->setObjectName("addKerningPairButton");
    addButton_->setIcon(ui::symbolIcon(ui::Symbol::plus, colors.buttonText().color(), 1.0));
    addButton_->setToolTip(tr("Add Kerning Pair"));
    addButton_->setAccessibleName(tr("Add Kerning Pair"));
    // setShowAddPairSheet ignores the request while a sheet is already presented, so repeated
    // clicks open one sheet.
    connect(addButton_, &QToolButton::clicked, this, [this] { setShowAddPairSheet(true); });
    header->addWidget(addButton_);
    column->addLayout(header);
    column->addWidget(kerning_style::divider(Qt::Horizontal));

    auto* searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(kerning_style::standardPadding, 8, kerning_style::standardPadding,
                                  8);
    searchField_ = new QLineEdit;
    searchField_->setObjectName("kerningSearchField");
    searchField_->setPlaceholderText(tr("Search pairs..."));
    // Typing only re-filters the list. A selected pair whose row the filter hides keeps its detail
    // pane, because refreshList clears the view's selection while rowSelected is muted.
    connect(searchField_, &QLineEdit::textChanged, this, [this] { refreshList(); });
    searchRow->addWidget(searchField_);
    column->addLayout(searchRow);
    column->addWidget(kerning_style::divider(Qt::Horizontal));

    listStack_ = new QStackedWidget;
    emptyState_ = new QWidget;
    emptyState_->setObjectName("noKerningPairsView");
    auto* emptyColumn = new QVBoxLayout(emptyState_);
    emptyColumn->setSpacing(12);
    emptyColumn->addStretch(1);
    emptyColumn->addWidget(
        symbolLabel(ui::Symbol::arrowLeftArrowRight, 32, ui::style::secondaryLabel(colors)));
    // Both empty-state lines share one loop; each entry gives the text and its font.
    for (const auto& [text, font] :
         {std::pair{tr("No Kerning Pairs"), ui::style::font(ui::style::TextStyle::subheadline)},
          std::pair{tr("Click + to add pairs"), ui::style::font(ui::style::TextStyle::caption)}}) {
        QLabel* label = kerning_style::label(text, font, ui::style::secondaryLabel(colors));
        label->setAlignment(Qt::AlignCenter);
        emptyColumn->addWidget(label);
    }
    emptyColumn->addStretch(1);
    listStack_->addWidget(emptyState_);

    pairList_ = new QListView;
    pairList_->setObjectName("kerningPairList");
    // The model is parented to the list view, so it is destroyed with it.
    model_ = new KerningPairListModel(pairList_);
    pairList_->setModel(model_);
    pairList_->setItemDelegate(new KerningPairRowDelegate(pairList_));
    pairList_->setSelectionMode(QAbstractItemView::SingleSelection);
    pairList_->setUniformItemSizes(true);
    pairList_->setFrameShape(QFrame::NoFrame);
    // The list's selection is the controller's: a Ctrl-click that empties it clears the pair.
    connect(pairList_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        // With SingleSelection there is at most one selected index; none gives an invalid index,
        // which clears the selected pair.
        const QModelIndexList rows = pairList_->selectionModel()->selectedIndexes();
        rowSelected(rows.isEmpty() ? QModelIndex() : rows.front());
    });
    listStack_->addWidget(pairList_);
    column->addWidget(listStack_, 1);
    column->addWidget(kerning_style::divider(Qt::Horizontal));

    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(kerning_style::standardPadding, kerning_style::standardPadding,
                               kerning_style::standardPadding, kerning_style::standardPadding);
    generateButton_ = new QPushButton(tr("Generate Common"));
    generateButton_->setObjectName("generateCommonPairsButton");
    // Tab focus only: clicking the button leaves keyboard focus in the list or search field.
    generateButton_->setFocusPolicy(Qt::TabFocus);
    generateButton_->setIcon(
        ui::symbolIcon(ui::Symbol::wandAndStars, colors.buttonText().color(), 1.0));
    connect(generateButton_, &QPushButton::clicked, this, [this] { generateCommonPairs(); });
    bottom->addWidget(generateButton_);
    bottom->addStretch(1);
    deleteButton_ = new QToolButton;
    deleteButton_->setObjectName("deleteKerningPairButton");
    deleteButton_->setIcon(ui::symbolIcon(ui::Symbol::trashStriped, ui::style::failure, 1.0));
    deleteButton_->setToolTip(tr("Delete Pair"));
    deleteButton_->setAccessibleName(tr("Delete Pair"));
    // Acts on the manager's selected id, not the list's current row; refreshList shows the button
    // only while that id exists in the project.
    connect(deleteButton_, &QToolButton::clicked, this, [this] {
        if (const std::optional<core::Uuid> selected = manager().selectedKerningPairId()) {
            deletePair(*selected);
        }
    });
    bottom->addWidget(deleteButton_);
    column->addLayout(bottom);
    return panel;
}

QWidget* KerningEditorView::makePlaceholder() {
    const QPalette colors = palette();
    const QColor secondary = ui::style::secondaryLabel(colors);
    auto* placeholder = new QWidget;
    placeholder->setObjectName("kerningPlaceholder");
    auto* column = new QVBoxLayout(placeholder);
    column->setContentsMargins(kerning_style::standardPadding, kerning_style::standardPadding,
                               kerning_style::standardPadding, kerning_style::standardPadding);
    column->setSpacing(20);
    column->addStretch(1);
    column->addWidget(symbolLabel(ui::Symbol::sliderHorizontal3, 48, secondary));
    QLabel* title =
        kerning_style::label(tr("Select a kerning pair"),
                             ui::style::font(ui::style::TextStyle::sectionTitle), secondary);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);

    // The accent at 10% opacity, behind 8-point corners.
    auto* about = new TintedBox(ui::style::withOpacity(ui::style::accent(colors), 0.1), 8);
    about->setObjectName("aboutKerningBox");
    about->setMaximumWidth(500);
    about->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    auto* aboutRow = new QHBoxLayout(about);
    aboutRow->setContentsMargins(kerning_style::standardPadding, kerning_style::standardPadding,
                                 kerning_style::standardPadding, kerning_style::standardPadding);
    aboutRow->setSpacing(8);
    // The info icon is sized to the line height of the title font so it lines up with the headline
    // next to it.
    const int iconSize = QFontMetrics(ui::style::font(ui::style::TextStyle::sectionTitle)).height();
    QLabel* icon = symbolLabel(ui::Symbol::infoCircleFill, iconSize, ui::style::accent(colors));
    aboutRow->addWidget(icon, 0, Qt::AlignTop);
    auto* aboutText = new QVBoxLayout;
    aboutText->setSpacing(4);
    aboutText->addWidget(kerning_style::label(tr("About Kerning"),
                                              ui::style::font(ui::style::TextStyle::headline),
                                              ui::style::primaryLabel(colors)));
    QLabel* paragraph = kerning_style::label(
        tr("Kerning adjusts the spacing between specific letter pairs to improve visual balance "
           "and readability. Use negative values to bring letters closer together (like 'AV') "
           "and positive values to add space between them."),
        ui::style::font(ui::style::TextStyle::subheadline), secondary);
    paragraph->setWordWrap(true);
    aboutText->addWidget(paragraph);
    aboutRow->addLayout(aboutText, 1);
    // Centred by stretches, so the box takes up to its full width and wraps the paragraph there.
    auto* aboutLine = new QHBoxLayout;
    aboutLine->addStretch(0);
    aboutLine->addWidget(about, 1);
    aboutLine->addStretch(0);
    column->addLayout(aboutLine);

    QLabel* tip = kerning_style::label(tr("Tip: Click on a pair in the list to start adjusting"),
                                       ui::style::font(ui::style::TextStyle::caption), secondary);
    tip->setAlignment(Qt::AlignCenter);
    column->addWidget(tip);
    column->addStretch(1);
    return placeholder;
}

// Uses the same filtering and sorting as the list model, so it returns the rows the list shows for
// the current search text.
std::vector<core::KerningPair> KerningEditorView::filteredPairs() const {
    return kerning::filteredPairs(manager().currentProject().kerningPairs,
                                  searchField_->text().toStdString());
}

// When every common pair already exists nothing is appended and the selection stays as it was.
void KerningEditorView::generateCommonPairs() {
    std::optional<core::Uuid> firstAdded;
    for (core::KerningPair& pair : missingCommonPairs(manager().currentProject())) {
        if (!firstAdded) {
            // The id is read before the lambda below moves the pair out of the vector.
            firstAdded = pair.id;
        }
        manager().editProjectWithoutUndo(
            [&](core::FontProject& project) { project.kerningPairs.push_back(std::move(pair)); });
    }
    if (firstAdded) {
        manager().setSelectedKerningPairId(firstAdded);
    }
}

void KerningEditorView::deletePair(core::Uuid pairId) {
    manager().setSelectedKerningPairId(std::nullopt);
    // If no pair has this id, the edit still runs and removes nothing; the selection has been
    // cleared in any case.
    manager().editProjectWithoutUndo([&](core::FontProject& project) {
        std::erase_if(project.kerningPairs,
                      [&](const core::KerningPair& pair) { return pair.id == pairId; });
    });
}

// Each opening builds a new sheet. Closing only asks the sheet to close; sheet_ is reset in the
// finished handler, so showAddPairSheet reports true until the sheet has finished.
void KerningEditorView::setShowAddPairSheet(bool show) {
    if (show == showAddPairSheet()) {
        return;
    }
    if (!show) {
        sheet_->close();
        return;
    }
    // The callback selects whatever pair id the sheet reports; the sheet is parented to this view.
    sheet_ = new AddKerningPairSheet(
        projectManager_,
        [this](const core::Uuid& pairId) { manager().setSelectedKerningPairId(pairId); }, this);
    connect(sheet_, &QDialog::finished, this, [this] {
        // deleteLater, because finished is emitted while the sheet's own code is still on the
        // stack.
        sheet_->deleteLater();
        sheet_ = nullptr;
    });
    sheet_->open();
}

KerningAdjustmentView* KerningEditorView::adjustmentView() const {
    // Compares the stack's current page, so the result is null whenever the placeholder is on
    // screen.
    return detail_->currentWidget() == adjustment_ ? adjustment_ : nullptr;
}

void KerningEditorView::refresh() {
    // With fewer than two glyphs, existing pairs are still listed and can still be deleted; only
    // adding and generating are disabled.
    const bool enoughGlyphs = manager().currentProject().glyphs.size() >= 2;
    addButton_->setEnabled(enoughGlyphs);
    generateButton_->setEnabled(enoughGlyphs);
    refreshList();
    refreshDetail();
}

void KerningEditorView::refreshList() {
    const auto& pairs = manager().currentProject().kerningPairs;
    // The empty state appears only when the project has no pairs at all; a search that matches
    // nothing shows an empty list instead.
    listStack_->setCurrentWidget(pairs.empty() ? emptyState_ : pairList_);

    // The model reset and the selection changes below emit selectionChanged. Without this flag,
    // rowSelected would write those back, for example clearing the selected pair when a reset
    // empties the selection.
    updatingSelection_ = true;
    model_->refresh(pairs, searchField_->text().toStdString());
    const auto& selected = manager().selectedKerningPairId();
    const int row = selected ? model_->rowOf(*selected) : -1;
    QItemSelectionModel* selection = pairList_->selectionModel();
    if (row < 0) {
        selection->clear();
    } else if (selection->currentIndex().row() != row || !selection->hasSelection()) {
        selection->setCurrentIndex(model_->index(row), QItemSelectionModel::ClearAndSelect);
    }
    updatingSelection_ = false;

    // Checks the whole project, not the filtered rows, so Delete stays available while the search
    // hides the selected pair.
    const bool selectedExists =
        selected && std::any_of(pairs.begin(), pairs.end(), [&](const core::KerningPair& pair) {
            return pair.id == *selected;
        });
    deleteButton_->setVisible(selectedExists);
}

void KerningEditorView::refreshDetail() {
    const auto& pairs = manager().currentProject().kerningPairs;
    const auto& selected = manager().selectedKerningPairId();
    // No selected id and an id that no longer exists both end at pairs.end() and show the
    // placeholder.
    const auto found =
        selected ? std::find_if(pairs.begin(), pairs.end(),
                                [&](const core::KerningPair& pair) { return pair.id == *selected; })
                 : pairs.end();
    if (found == pairs.end()) {
        detail_->setCurrentWidget(placeholder_);
        // The pane is destroyed rather than hidden, so the next selection builds a fresh one.
        if (adjustment_) {
            detail_->removeWidget(adjustment_);
            adjustment_->deleteLater();
            adjustment_ = nullptr;
        }
        return;
    }
    // The pane follows the pair by its position in project.kerningPairs, not by id. A pair that is
    // third in the vector gets index 2; if an earlier pair is removed, setPairIndex moves the pane
    // to index 1.
    const int index = static_cast<int>(found - pairs.begin());
    if (!adjustment_) {
        adjustment_ = new KerningAdjustmentView(projectManager_, index);
        detail_->addWidget(adjustment_);
    } else if (adjustment_->pairIndex() != index) {
        adjustment_->setPairIndex(index);
    }
    detail_->setCurrentWidget(adjustment_);
}

void KerningEditorView::rowSelected(const QModelIndex& index) {
    // Selection changes caused by refreshList are ignored here.
    if (updatingSelection_) {
        return;
    }
    if (!index.isValid()) {
        manager().setSelectedKerningPairId(std::nullopt);
        return;
    }
    // View rows follow the model's filtered and sorted order, not project order, so the id comes
    // from the model's own rows.
    const auto& pairs = model_->pairs();
    manager().setSelectedKerningPairId(pairs[static_cast<std::size_t>(index.row())].id);
}

}  // namespace quillmark::kerning
