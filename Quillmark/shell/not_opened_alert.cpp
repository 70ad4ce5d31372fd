/*
 * Builds and shows the warning dialog for something the desktop could not open, with the reason
 * and the location as selectable plain-text labels beside the style's warning icon.
 * notOpenedReason picks the reason's wording from a workspace outcome. showNotOpenedAlert creates
 * the dialog, sets it to delete itself on close and opens it window-modal without blocking,
 * handing the pointer back to the caller.
 */
#include "Quillmark/shell/not_opened_alert.hpp"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace quillmark::shell {

namespace {

// The place shows as typed, and can be copied.
QLabel* plainLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // Plain text keeps a name holding '<' or '&' as typed rather than letting QLabel read it as
    // rich text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return label;
}

}  // namespace

NotOpenedAlert::NotOpenedAlert(const QString& title, const QString& reason, const QString& where,
                               QWidget* parent)
    : QDialog(parent), reason_(plainLabel(reason, this)), where_(plainLabel(where, this)) {
    setWindowTitle(title);
    auto* icon = new QLabel(this);
    // The icon uses the style's message-box icon size, so it matches the platform's own message
    // boxes.
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()
                        ->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this)
                        .pixmap(iconSize, iconSize));
    icon->setAlignment(Qt::AlignTop);

    auto* texts = new QVBoxLayout;
    texts->addWidget(reason_);
    texts->addWidget(where_);
    texts->addStretch(1);
    auto* body = new QHBoxLayout;
    body->setSpacing(16);
    body->addWidget(icon);
    // Stretch 1 gives the text column all the width the icon does not take.
    body->addLayout(texts, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    ok_->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addWidget(buttons);
    // With a fixed-size constraint the dialog takes its layout's size hint and cannot be resized,
    // so the wrapped labels set its height.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    reason_->setMinimumWidth(380);  // a reason on one line
}

QString notOpenedReason(const platform::Workspace::Outcome& outcome,
                        const QString& nothingCanOpen) {
    using Kind = platform::Workspace::Outcome::Kind;
    // Every kind but openerFailed returns the caller's text unchanged.
    if (outcome.kind != Kind::openerFailed) {
        return nothingCanOpen;
    }
    // An openerFailed outcome without an exit status gets the "stopped" wording; with status 3 the
    // text ends "(status 3)".
    if (!outcome.exitStatus) {
        return NotOpenedAlert::tr("The desktop's opener stopped before it could open it.");
    }
    return NotOpenedAlert::tr("The desktop's opener could not open it (status %1).")
        .arg(*outcome.exitStatus);
}

NotOpenedAlert* showNotOpenedAlert(QWidget* parent, const QString& objectName, const QString& title,
                                   const QString& reason, const QString& where) {
    auto* alert = new NotOpenedAlert(title, reason, where, parent);
    alert->setObjectName(objectName);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(Qt::WindowModal);
    // open() returns at once, unlike exec(); because of WA_DeleteOnClose the returned pointer is
    // valid only until the alert is closed.
    alert->open();
    return alert;
}

}  // namespace quillmark::shell
