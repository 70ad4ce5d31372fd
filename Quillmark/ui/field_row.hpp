// The row of a labelled field: its title on the leading side, then the field.
#pragma once

class QHBoxLayout;
class QLineEdit;
class QString;
class QWidget;

namespace quillmark::ui {

// Lays out owner as a row holding the title; the caller adds the field where it belongs.
QHBoxLayout* makeFieldRow(QWidget* owner, const QString& label, QLineEdit* field);

}  // namespace quillmark::ui
