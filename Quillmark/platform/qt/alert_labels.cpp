/*
 * Finds a message box's text and informative-text labels by Qt's internal object names, giving
 * null for either one that is not found.
 */
#include "Quillmark/platform/qt/alert_labels.hpp"

#include <QLabel>
#include <QMessageBox>

namespace quillmark::platform::qt {

AlertLabels alertLabels(const QMessageBox& box) {
    return {
        .text = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label")),
        .informativeText = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))};
}

}  // namespace quillmark::platform::qt
