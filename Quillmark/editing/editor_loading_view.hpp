// What a glyph editor shows until its first turn of the main loop has passed: a busy indicator
// and "Loading editor...", centred in all the space offered.
#pragma once

#include <QWidget>

namespace quillmark::editing {

class EditorLoadingView : public QWidget {
    Q_OBJECT

  public:
    explicit EditorLoadingView(QWidget* parent = nullptr);
};

}  // namespace quillmark::editing
