// Keeps the keyboard focus of one window out of the text fields the user did not put it in. A
// text field takes the focus from a click, Tab or Shift+Tab, a shortcut, a view that gives it on
// purpose, or as the focus it had given back (a dialog closing, the window active again); not as
// the window's first field or the next one in the Tab chain.
// When the focused widget is hidden, disabled or removed, or its view is rebuilt, the focus goes
// to the nearest anchor that stays (a marked non-text control: the main content, the tab picker),
// else to the window, and on to an anchor that a rebuilt view shows.
#pragma once

#include <QObject>
#include <QPointer>
#include <optional>

class QWidget;

namespace quillmark::ui {

class FocusKeeper : public QObject {
  public:
    // Where the focus may rest: the main content comes before the controls around it.
    enum class Anchor { content = 0, control = 1 };

    // Watches the focus in `window` while it lives.
    explicit FocusKeeper(QWidget* window);
    ~FocusKeeper() override;

    // Marks where the focus may rest, or (with no rank) no longer.
    static void markAnchor(QWidget* widget, std::optional<Anchor> rank);

    // Gives the focus to the best anchor shown, or the window; for the start, when none has it.
    void settle();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void focusChanged(QWidget* old, QWidget* now);
    // Whether the text field may take the focus that it is taking for this reason.
    bool mayTakeFocus(const QWidget* field, Qt::FocusReason reason) const;
    // The focus leaves `leaving` (a widget going away, or a field refused): where it goes.
    QWidget* replacementFor(QWidget* leaving) const;
    void moveFocusTo(QWidget* target);
    bool inWindow(const QWidget* widget) const;

    QPointer<QWidget> window_;
    // The widget of the window that had the focus last, whatever has it now.
    QPointer<QWidget> last_;
    Qt::FocusReason lastReason_ = Qt::OtherFocusReason;
    QPointer<QWidget> refused_;  // the text field whose focus is being turned away
    bool tabKey_ = false;        // while a Tab key is delivered
    bool moving_ = false;
};

}  // namespace quillmark::ui
