/*
 * Builds the loading placeholder as one column: equal stretches above and below centre a busy bar
 * and a secondary-coloured label, 16 points apart.
 */
#include "Quillmark/editing/editor_loading_view.hpp"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include "Quillmark/ui/view_style.hpp"

namespace quillmark::editing {

EditorLoadingView::EditorLoadingView(QWidget* parent) : QWidget(parent) {
    setObjectName("editorLoadingView");
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* column = new QVBoxLayout(this);
    column->addStretch(1);

    auto* indicator = new QProgressBar(this);
    indicator->setRange(0, 0);  // indeterminate
    indicator->setTextVisible(false);
    // Fixing the bar at one and a half times its preferred size keeps the layout from stretching
    // it across the view.
    indicator->setFixedSize(indicator->sizeHint() * 1.5);
    column->addWidget(indicator, 0, Qt::AlignHCenter);

    column->addSpacing(16);
    auto* text = new QLabel(tr("Loading editor..."), this);
    text->setForegroundRole(ui::style::secondaryLabelRole);
    column->addWidget(text, 0, Qt::AlignHCenter);
    column->addStretch(1);
}

}  // namespace quillmark::editing
