// The alert for something the desktop could not open (a folder, a web address): what failed, and
// where the thing is in plain text that can be selected and copied.
#pragma once

#include <QString>

class QMessageBox;
class QWidget;

namespace quillmark::ui {

// Opens the alert, window-modal over parent's window; it deletes itself when answered.
QMessageBox* showNotOpenedAlert(QWidget* parent, const QString& objectName, const QString& title,
                                const QString& text, const QString& whereText);

}  // namespace quillmark::ui
