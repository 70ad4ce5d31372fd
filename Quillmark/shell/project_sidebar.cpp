/*
 * Builds the project's left column: text fields for the font information, number fields for the
 * metrics, the glyph count, the export warnings and the export button. Each field reads and writes
 * the ProjectManager through a getter and setter pair. Texts are written through editProject, and
 * metrics through the manager's checked setters, with the manager's refusal check attached where
 * it has one. The page sits in an outer scroll area, and the fields sit in an inner one that takes
 * the spare height. refresh runs once at construction and again on each changed signal from the
 * bridge.
 */
#include "Quillmark/shell/project_sidebar.hpp"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "Quillmark/core/document/project_manager.hpp"
#include "Quillmark/shell/export_warnings_view.hpp"
#include "Quillmark/ui/project_manager_bridge.hpp"
#include "Quillmark/ui/symbol_images.hpp"
#include "Quillmark/ui/undoable_decimal_field.hpp"
#include "Quillmark/ui/undoable_int_field.hpp"
#include "Quillmark/ui/undoable_text_field.hpp"
#include "Quillmark/ui/view_style.hpp"

namespace quillmark::shell {

namespace {

using core::FontProject;
using core::ProjectManager;

// A binding to one text of the document, written as a binding into currentProject writes it.
ui::Binding<std::string> textBinding(ProjectManager& manager, std::string FontProject::*field) {
    // Both lambdas hold manager by reference, so the manager must outlive every field built with
    // this binding.
    return {[&manager, field] { return manager.currentProject().*field; },
            [&manager, field](std::string value) {
                // The inner lambda holds value by reference, so it is valid only while this setter
                // runs.
                manager.editProject([&](FontProject& project) { project.*field = value; });
            }};
}

// A binding to one metric, written through the controller's checked setter.
ui::Binding<double> metricBinding(ProjectManager& manager, double FontProject::*field,
                                  bool (ProjectManager::*checkedSetter)(double)) {
    // The checked setter's bool result is dropped, so a refused value is not reported back through
    // the binding.
    return {[&manager, field] { return manager.currentProject().*field; },
            [&manager, checkedSetter](double value) { (manager.*checkedSetter)(value); }};
}

QGroupBox* section(const QString& title, QWidget* parent) {
    auto* box = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(box);
    layout->setSpacing(6);
    return box;
}

}  // namespace

ProjectSidebar::ProjectSidebar(ui::ProjectManagerBridge& projectManager, QWidget* parent)
    : QWidget(parent), projectManager_(projectManager) {
    setObjectName("projectSidebar");
    // The lambdas below capture this reference, not projectManager_, so they reach the manager
    // directly.
    ProjectManager& manager = projectManager_.manager();
    // Shorter than its parts' least height (a screen 600 pixels tall), the whole column scrolls,
    // so the export button stays reachable; otherwise the button stays at the foot.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* column = new QScrollArea(this);
    column->setObjectName("projectSidebarScroll");
    column->setFocusPolicy(Qt::NoFocus);
    // A resizable widget lets the page fill the viewport's height, which keeps the inner scroll
    // stretched and the button at the foot; once the viewport is shorter than the page's least
    // height, this outer area scrolls instead.
    column->setWidgetResizable(true);
    column->setFrameShape(QFrame::NoFrame);
    column->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(column);
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* form = new QWidget;
    auto* formLayout = new QVBoxLayout(form);
    formLayout->setContentsMargins(10, 10, 10, 10);
    formLayout->setSpacing(12);

    QGroupBox* info = section(tr("Font Information"), form);
    info->layout()->addWidget(new ui::UndoableTextField(tr("Font Name"),
                                                        textBinding(manager, &FontProject::name),
                                                        "Change Font Name", projectManager_, info));
    info->layout()->addWidget(
        new ui::UndoableTextField(tr("Designer"), textBinding(manager, &FontProject::designer),
                                  "Change Designer", projectManager_, info));
    info->layout()->addWidget(new ui::UndoableTextField(tr("Version"),
                                                        textBinding(manager, &FontProject::version),
                                                        "Change Version", projectManager_, info));
    formLayout->addWidget(info);

    QGroupBox* metrics = section(tr("Font Metrics"), form);
    auto* unitsPerEm =
        new ui::UndoableIntField(tr("Units Per Em"),
                                 {[&manager] { return manager.currentProject().unitsPerEm; },
                                  [&manager](std::int64_t value) { manager.setUnitsPerEm(value); }},
                                 "Change Units Per Em", projectManager_, metrics);
    // The field can ask the manager why a units-per-em value would be refused.
    unitsPerEm->setRefusal(
        [&manager](std::int64_t value) { return manager.unitsPerEmRefusal(value); });
    metrics->layout()->addWidget(unitsPerEm);
    struct MetricRow {
        const char* label;
        double FontProject::*field;
        bool (ProjectManager::*setter)(double);
        // Why the setter refuses a value; absent where it refuses only non-finite numbers,
        // which the field never reads.
        std::optional<std::string> (ProjectManager::*refusal)(double) const;
    };
    // The labels stay untranslated C strings because each serves twice: tr() gives the field's
    // caption, and "Change " plus the label gives the undo text, for example "Change Ascender".
    const MetricRow rows[] = {
        {"Ascender", &FontProject::ascender, &ProjectManager::setAscender,
         &ProjectManager::ascenderRefusal},
        {"Descender", &FontProject::descender, &ProjectManager::setDescender,
         &ProjectManager::descenderRefusal},
        {"Cap Height", &FontProject::capHeight, &ProjectManager::setCapHeight, nullptr},
        {"x-Height", &FontProject::xHeight, &ProjectManager::setXHeight, nullptr},
    };
    for (const MetricRow& row : rows) {
        auto* field = new ui::UndoableDecimalField(
            tr(row.label), metricBinding(manager, row.field, row.setter),
            std::string("Change ") + row.label, projectManager_, metrics);
        // A null refusal pointer, as for Cap Height and x-Height, leaves the field without a
        // refusal check.
        if (row.refusal) {
            // The member pointer is copied into the lambda because row goes out of scope when the
            // loop moves on.
            field->setRefusal([&manager, refusal = row.refusal](double value) {
                return (manager.*refusal)(value);
            });
        }
        metrics->layout()->addWidget(field);
    }
    formLayout->addWidget(metrics);

    QGroupBox* glyphs = section(tr("Glyphs"), form);
    glyphCount_ = new QLabel(glyphs);
    glyphCount_->setObjectName("glyphCount");
    glyphCount_->setForegroundRole(ui::style::secondaryLabelRole);
    glyphs->layout()->addWidget(glyphCount_);
    formLayout->addWidget(glyphs);
    formLayout->addStretch(1);

    auto* scroll = new QScrollArea(page);
    scroll->setObjectName("sidebarFieldsScroll");
    scroll->setFocusPolicy(Qt::NoFocus);  // a click beside the fields leaves the focus alone
    scroll->setWidget(form);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Stretch 1 lets the fields take all spare height, pushing the divider, warnings and button to
    // the bottom of the page.
    layout->addWidget(scroll, 1);

    auto* divider = new QFrame(page);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    layout->addWidget(divider);

    warningsContainer_ = new QWidget(page);
    auto* warningsLayout = new QVBoxLayout(warningsContainer_);
    warningsLayout->setContentsMargins(10, 8, 10, 0);
    warnings_ = new ExportWarningsView(projectManager_, warningsContainer_);
    warningsLayout->addWidget(warnings_);
    layout->addWidget(warningsContainer_);

    exportButton_ = new QPushButton(
        ui::symbolIcon(ui::Symbol::squareAndArrowUp, palette().buttonText().color()),
        tr("Export Font"), page);
    exportButton_->setObjectName("exportButton");
    exportButton_->setFocusPolicy(Qt::TabFocus);  // a click leaves the focus where it was
    exportButton_->setMinimumHeight(32);
    exportButton_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* buttonBox = new QVBoxLayout;
    buttonBox->setContentsMargins(10, 10, 10, 10);
    buttonBox->addWidget(exportButton_);
    layout->addLayout(buttonBox);
    connect(exportButton_, &QPushButton::clicked, this,
            [this] { projectManager_.manager().requestExport(); });
    column->setWidget(page);

    connect(&projectManager_, &ui::ProjectManagerBridge::changed, this, [this] { refresh(); });
    refresh();
}

void ProjectSidebar::refresh() {
    const auto& glyphs = projectManager_.manager().currentProject().glyphs;
    // The size is cast to qlonglong to pick an integer overload of arg; an empty project reads "0
    // glyphs".
    glyphCount_->setText(tr("%1 glyphs").arg(static_cast<qlonglong>(glyphs.size())));
    // The box has already refreshed: with nothing to show, its padding goes too.
    warningsContainer_->setVisible(!glyphs.empty() && !warnings_->isHidden());
    // With no glyphs the warnings area is hidden and the button is disabled, both from the same
    // test.
    exportButton_->setEnabled(!glyphs.empty());
}

}  // namespace quillmark::shell
