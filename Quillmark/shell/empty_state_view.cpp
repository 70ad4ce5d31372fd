/*
 * Builds the placeholder headed "No Glyphs Yet": an icon, the heading, an import button, a drop
 * hint, a divider and a sample-project prompt with its button, stacked and centered between two
 * equal stretches. Both buttons call the project manager taken from the shared environment. The
 * widget accepts SVG drags and passes drops to the environment's drop delegate.
 */
#include "Quillmark/shell/empty_state_view.hpp"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "Quillmark/core/document/project_manager.hpp"
#include "Quillmark/core/drop/svg_drop_delegate.hpp"
#include "Quillmark/ui/focus_keeper.hpp"
#include "Quillmark/ui/project_manager_bridge.hpp"
#include "Quillmark/ui/svg_drop_items.hpp"
#include "Quillmark/ui/symbol_images.hpp"
#include "Quillmark/ui/view_environment.hpp"
#include "Quillmark/ui/view_style.hpp"

namespace quillmark::shell {

namespace {

// The secondary label role dims the text; used for the drop hint and the sample prompt.
QLabel* dimmedLabel(const QString& text, ui::style::TextStyle textStyle, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(ui::style::font(textStyle));
    label->setForegroundRole(ui::style::secondaryLabelRole);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

}  // namespace

EmptyStateView::EmptyStateView(const ui::ViewEnvironment& environment, QWidget* parent)
    : QWidget(parent), environment_(environment) {
    setObjectName("emptyState");
    setAcceptDrops(true);
    // The button lambdas capture this reference, so the manager must outlive the buttons.
    core::ProjectManager& manager = environment_.projectManager.manager();

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(20);
    // Equal stretches above and below keep the stack centered vertically.
    layout->addStretch(1);

    auto* icon = new QLabel(this);
    icon->setPixmap(ui::symbolPixmap(ui::Symbol::docTextImage, 64,
                                     ui::style::secondaryLabel(palette()), devicePixelRatioF()));
    icon->setAlignment(Qt::AlignCenter);
    layout->addWidget(icon);

    auto* heading = new QLabel(tr("No Glyphs Yet"), this);
    heading->setFont(ui::style::font(ui::style::TextStyle::largeTitle));
    heading->setAlignment(Qt::AlignCenter);
    layout->addWidget(heading);

    importButton_ = new QPushButton(tr("Import SVGs..."), this);
    importButton_->setObjectName("importButton");
    importButton_->setMinimumHeight(32);
    ui::FocusKeeper::markAnchor(importButton_, ui::FocusKeeper::Anchor::content);
    layout->addWidget(importButton_, 0, Qt::AlignHCenter);
    connect(importButton_, &QPushButton::clicked, this, [&manager] { manager.importSVGs(); });

    layout->addWidget(
        dimmedLabel(tr("or drag and drop files here"), ui::style::TextStyle::callout, this));

    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    divider->setMaximumWidth(200);
    divider->setMinimumWidth(200);
    divider->setFixedHeight(17);  // the line with 8 of padding above and below
    layout->addWidget(divider, 0, Qt::AlignHCenter);

    auto* sample = new QVBoxLayout;
    sample->setSpacing(8);
    sample->addWidget(dimmedLabel(tr("New to Quillmark?"), ui::style::TextStyle::body, this));
    sampleButton_ = new QPushButton(tr("Open Sample Project"), this);
    sampleButton_->setObjectName("sampleButton");
    sample->addWidget(sampleButton_, 0, Qt::AlignHCenter);
    connect(sampleButton_, &QPushButton::clicked, this,
            [&manager] { manager.openSampleProject(); });
    // A nested layout gives the sample group its own 8-pixel spacing inside the outer 20.
    layout->addLayout(sample);
    layout->addStretch(1);
}

void EmptyStateView::dragEnterEvent(QDragEnterEvent* event) {
    // Only drags that acceptSvgDrag accepts are let in.
    ui::acceptSvgDrag(event);
}

void EmptyStateView::dragMoveEvent(QDragMoveEvent* event) {
    // The move event repeats the same test, so the drop stays allowed while the pointer moves.
    ui::acceptSvgDrag(event);
}

void EmptyStateView::dropEvent(QDropEvent* event) {
    // The drop is handed to the environment's drop delegate.
    ui::performSvgDrop(event, environment_.dropDelegate);
}

}  // namespace quillmark::shell
