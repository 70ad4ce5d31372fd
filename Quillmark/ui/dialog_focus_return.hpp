// Puts the keyboard focus back where it was when a dialog closes, for every dialog of the
// application (panels, alerts and sheets alike): on the widget of the dialog's window that had it
// when the dialog opened. Where that widget is gone, hidden or disabled by then, the focus goes
// to the first widget other than a text field that takes it in the nearest container of it that
// is left, else to the window itself, never to the window's first field by accident. Where what the
// dialog did gave the focus to another widget on purpose, it stays there. Dialogs that follow each
// other over a window (an alert, then a panel) return the focus to where it was before the first.
#pragma once

#include <QObject>
#include <QPointer>
#include <vector>

class QDialog;
class QWidget;

namespace quillmark::ui {

class DialogFocusReturn : public QObject {
  public:
    // Watches every dialog of the application while it lives.
    explicit DialogFocusReturn(QObject* parent = nullptr);
    ~DialogFocusReturn() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Where the focus of a window goes back to.
    struct Place {
        QPointer<QWidget> window;
        QPointer<QWidget> widget;  // the window's focus when the dialog opened; may be none
        // The widget's containers below the window, nearest first (without a widget, the
        // dialog's parent and its containers): where a neighbour is looked for.
        std::vector<QPointer<QWidget>> containers;
        QPointer<QWidget> given;  // what an earlier return gave the focus to
    };
    struct OpenDialog {
        QPointer<QDialog> dialog;
        Place place;
    };

    void dialogShown(QDialog* dialog);
    void dialogHidden(QDialog* dialog);
    void windowActivated(QWidget* window);
    void giveBack(Place& place);
    Place* pendingFor(const QWidget* window);
    void dropPending(const QWidget* window);
    static Place placeOf(QWidget* window, QWidget* opener);
    static QWidget* target(const Place& place);

    std::vector<OpenDialog> open_;
    // Places of closed dialogs whose window has not been active since.
    std::vector<Place> pending_;
};

}  // namespace quillmark::ui
