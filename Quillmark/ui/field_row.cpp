/*
 * Creates the row layout directly on owner and adds only the title label, whose buddy and
 * accessible name are tied to the field.
 */
#include "Quillmark/ui/field_row.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace quillmark::ui {

QHBoxLayout* makeFieldRow(QWidget* owner, const QString& label, QLineEdit* field) {
    auto* layout = new QHBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* title = new QLabel(label, owner);
    // As buddy, the field takes the focus when the label's mnemonic is pressed.
    title->setBuddy(field);
    title->setMinimumWidth(64);
    layout->addWidget(title);
    field->setAccessibleName(label);
    return layout;
}

}  // namespace quillmark::ui
