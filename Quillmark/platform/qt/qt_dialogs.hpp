#pragma once

#include <QPointer>
#include <QWidget>

#include "Quillmark/platform/dialogs.hpp"

namespace quillmark::platform::qt {

// Panels and alerts as window-modal Qt dialogs opened with open() (never exec()), so the call
// returns at once and the completion runs when the user answers. The widgets carry object names
// "quillmarkOpenPanel", "quillmarkSavePanel", "quillmarkFormatPopup" and "quillmarkAlert". A
// panel starts in its request's folder (the caller decides which), else in the home folder.
class QtDialogs : public Dialogs {
  public:
    explicit QtDialogs(QWidget* window = nullptr);

    // The window the dialogs are modal to; nullptr makes them application-modal.
    void setWindow(QWidget* window);

    void showOpenPanel(OpenPanelRequest request, OpenCompletion completion) override;
    void showSavePanel(SavePanelRequest request, SaveCompletion completion) override;
    void showAlert(AlertRequest request, AlertCompletion completion) override;

  private:
    QPointer<QWidget> window_;
};

}  // namespace quillmark::platform::qt
