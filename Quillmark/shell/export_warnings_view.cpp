/*
 * Shows the export checks' critical and warning findings as rows in a rounded box. Each row has an
 * icon, the finding's title and, when the finding has a fix, a flat link-style button that runs
 * that fix on the project manager. Each change the bridge reports reruns the checks. refresh()
 * compares what the rows would show with shown_, rebuilds the rows only when they differ, and
 * hides the box when no finding is left.
 */
#include "Quillmark/shell/export_warnings_view.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "Quillmark/core/document/project_manager.hpp"
#include "Quillmark/ui/project_manager_bridge.hpp"
#include "Quillmark/ui/symbol_images.hpp"
#include "Quillmark/ui/view_style.hpp"

namespace quillmark::shell {

namespace {

using Warning = core::ExportWarning;

// The fix button's lambda holds a reference to manager, so the manager must outlive the row; the
// row is the connection's context, so the connection ends when the row is deleted.
QWidget* makeRow(const Warning& warning, core::ProjectManager& manager, QWidget* parent) {
    auto* row = new QWidget(parent);
    row->setObjectName("exportWarningRow");
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    // Any severity other than critical gets the caution triangle.
    const bool critical = warning.severity == Warning::Severity::critical;
    auto* icon = new QLabel(row);
    icon->setObjectName(critical ? "criticalIcon" : "warningIcon");
    icon->setPixmap(ui::symbolPixmap(
        critical ? ui::Symbol::exclamationmarkCircleFill : ui::Symbol::exclamationmarkTriangleFill,
        14, critical ? ui::style::failure : ui::style::caution, row->devicePixelRatioF()));
    layout->addWidget(icon, 0, Qt::AlignTop);

    auto* text = new QVBoxLayout;
    text->setSpacing(4);
    auto* title = new QLabel(QString::fromStdString(warning.title), row);
    title->setObjectName("exportWarningTitle");
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    QFont callout = ui::style::font(ui::style::TextStyle::callout);
    callout.setWeight(QFont::Medium);
    title->setFont(callout);
    text->addWidget(title);
    if (warning.fixAction) {
        // Copied by value so the lambda does not refer to the warning, which lives only for one
        // refresh call.
        const auto fix = *warning.fixAction;
        // Any fix action other than addNotdef is taken as adding the space glyph.
        auto* button = new QPushButton(fix == Warning::FixAction::addNotdef
                                           ? QObject::tr("Add .notdef Glyph")
                                           : QObject::tr("Add Space Character"),
                                       row);
        button->setObjectName("exportWarningFix");
        // TabFocus: the button is reached by Tab, but a click does not move the focus onto it.
        button->setFocusPolicy(Qt::TabFocus);
        button->setFlat(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setFont(ui::style::font(ui::style::TextStyle::subheadline));
        button->setStyleSheet(
            "QPushButton { color: palette(link); border: none; padding: 0;"
            " text-align: left; }");
        QObject::connect(button, &QPushButton::clicked, row, [&manager, fix] {
            if (fix == Warning::FixAction::addNotdef) {
                manager.addNotdefGlyph();
            } else {
                manager.addSpaceGlyph();
            }
        });
        text->addWidget(button, 0, Qt::AlignLeft);
    }
    layout->addLayout(text, 1);
    return row;
}

}  // namespace

ExportWarningsView::ExportWarningsView(ui::ProjectManagerBridge& projectManager, QWidget* parent)
    : QFrame(parent), projectManager_(projectManager), rows_(new QVBoxLayout(this)) {
    setObjectName("exportWarnings");
    setStyleSheet("#exportWarnings { background: palette(base); border-radius: 8px; }");
    rows_->setContentsMargins(10, 10, 10, 10);
    rows_->setSpacing(8);
    // Every change the bridge reports reruns the checks, including changes the fix buttons make.
    connect(&projectManager_, &ui::ProjectManagerBridge::changed, this, [this] { refresh(); });
    refresh();
}

void ExportWarningsView::refresh() {
    core::ProjectManager& manager = projectManager_.manager();
    std::vector<Warning> findings = manager.checkExportWarnings();
    std::erase_if(findings, [](const Warning& warning) {
        return warning.severity == Warning::Severity::info;
    });
    std::vector<Shown> shown;
    shown.reserve(findings.size());
    for (const Warning& warning : findings) {
        shown.emplace_back(warning.title, warning.message, warning.severity, warning.fixAction);
    }
    // Most changes leave the findings as they were: the rows stay.
    if (shown_ == shown) {
        return;
    }
    shown_ = std::move(shown);
    // takeAt hands each layout item to the caller, who must delete it. The rows are hidden at once
    // but deleted later, so a row whose button click is still being handled is not destroyed under
    // it.
    while (QLayoutItem* item = rows_->takeAt(0)) {
        if (QWidget* row = item->widget()) {
            row->hide();
            row->deleteLater();
        }
        delete item;
    }
    for (const Warning& warning : findings) {
        rows_->addWidget(makeRow(warning, manager, this));
    }
    // With no findings the frame is hidden and takes no space in the sidebar.
    setVisible(!findings.empty());
}

}  // namespace quillmark::shell
