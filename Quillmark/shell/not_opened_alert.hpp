// The alert for something the desktop could not open (a folder, a web address): what happened,
// and where the thing is, in plain text that can be selected and copied.
#pragma once

#include <QDialog>
#include <QString>

#include "Quillmark/platform/workspace.hpp"

class QLabel;
class QPushButton;

namespace quillmark::shell {

class NotOpenedAlert : public QDialog {
    Q_OBJECT

  public:
    NotOpenedAlert(const QString& title, const QString& reason, const QString& where,
                   QWidget* parent);

    QLabel* reasonLabel() const { return reason_; }
    QLabel* whereLabel() const { return where_; }
    QPushButton* okButton() const { return ok_; }

  private:
    QLabel* reason_;
    QLabel* where_;
    QPushButton* ok_;
};

// What the alert says happened: nothingCanOpen where nothing could be asked, else that the
// opener failed, with its exit status.
QString notOpenedReason(const platform::Workspace::Outcome& outcome, const QString& nothingCanOpen);

// Opens the alert, window-modal over parent's window; it deletes itself when answered.
NotOpenedAlert* showNotOpenedAlert(QWidget* parent, const QString& objectName, const QString& title,
                                   const QString& reason, const QString& where);

}  // namespace quillmark::shell
