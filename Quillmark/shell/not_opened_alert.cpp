#include "Quillmark/shell/not_opened_alert.hpp"

#include <QLabel>
#include <QMessageBox>

namespace quillmark::ui {

QMessageBox* showNotOpenedAlert(QWidget* parent, const QString& objectName, const QString& title,
                                const QString& text, const QString& whereText) {
    auto* alert = new QMessageBox(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
    alert->setObjectName(objectName);
    alert->setInformativeText(whereText);
    // The place shows as typed, and can be copied.
    for (const char* name : {"qt_msgbox_label", "qt_msgbox_informativelabel"}) {
        if (auto* label = alert->findChild<QLabel*>(QString::fromLatin1(name))) {
            label->setTextFormat(Qt::PlainText);
            label->setTextInteractionFlags(Qt::TextSelectableByMouse |
                                           Qt::TextSelectableByKeyboard);
        }
    }
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(Qt::WindowModal);
    alert->open();
    return alert;
}

}  // namespace quillmark::ui
