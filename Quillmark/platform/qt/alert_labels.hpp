// The labels of a QMessageBox that show its text and its informative text. Qt keeps them as
// private children known by their object names; this is the one place that knows those names.
#pragma once

class QLabel;
class QMessageBox;

namespace quillmark::platform::qt {

struct AlertLabels {
    QLabel* text = nullptr;
    // Made once the box has informative text.
    QLabel* informativeText = nullptr;
};

// A label is null where this Qt names it otherwise, which the dialogs' tests report.
AlertLabels alertLabels(const QMessageBox& box);

}  // namespace quillmark::platform::qt
