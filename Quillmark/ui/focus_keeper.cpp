/*
 * One application-wide event filter and a focusChanged connection watch a single window. The
 * filter swallows a FocusIn that an editable text field may not take and records the field in
 * refused_; when focusChanged then reports that field as the new focus, the focus is moved back to
 * the old widget or to an anchor. A Hide moves the focus off a widget about to vanish, a Show
 * gives focus left with the window to a newly shown anchor, and focus lost to a deleted widget is
 * restored on the next event-loop turn. While the keeper sets the focus itself, moving_ stops all
 * of this, and last_ records where the focus was.
 */
#include "Quillmark/ui/focus_keeper.hpp"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include "Quillmark/ui/editing_key_guard.hpp"

namespace quillmark::ui {

namespace {

// The dynamic property holds the Anchor rank as an int. An unset property means the widget is no
// anchor.
constexpr const char* anchorProperty = "quillmarkFocusAnchor";

std::optional<int> anchorRank(const QWidget* widget) {
    const QVariant rank = widget->property(anchorProperty);
    // Rank 0 (content) is a real anchor, so absence is reported as nullopt rather than as a zero.
    if (!rank.isValid()) {
        return std::nullopt;
    }
    return rank.toInt();
}

// Shown now, or (before the window is first shown) shown with it.
bool isShown(const QWidget* widget, const QWidget* window) {
    // Before the window is first shown, isVisible is false for every child. So the code walks up
    // to the window and looks for a part hidden explicitly; a part never hidden counts as shown.
    if (window->isVisible()) {
        return widget->isVisible();
    }
    for (const QWidget* part = widget; part != nullptr && part != window;
         part = part->parentWidget()) {
        if (part->testAttribute(Qt::WA_WState_ExplicitShowHide) &&
            part->testAttribute(Qt::WA_WState_Hidden)) {
            return false;
        }
    }
    return true;
}

// The best anchor inside `container` that stays: shown, enabled, outside `leaving`.
QWidget* bestAnchorIn(QWidget* container, const QWidget* leaving, const QWidget* window) {
    QWidget* best = nullptr;
    int bestRank = 0;
    for (QWidget* widget : container->findChildren<QWidget*>()) {
        const std::optional<int> rank = anchorRank(widget);
        // A lower rank wins, and at an equal rank the first widget found stays, because >= skips
        // the rest. For example, content (0) replaces a control (1) already chosen, but not the
        // other way round.
        if (!rank || (best != nullptr && *rank >= bestRank)) {
            continue;
        }
        // Widgets inside the leaving one go away with it.
        if (leaving != nullptr && (widget == leaving || leaving->isAncestorOf(widget))) {
            continue;
        }
        if (widget->window() != window || !widget->isEnabled() || !isShown(widget, window)) {
            continue;
        }
        best = widget;
        bestRank = *rank;
    }
    return best;
}

}  // namespace

FocusKeeper::FocusKeeper(QWidget* window) : QObject(window), window_(window) {
    // Filtering on qApp lets the keeper see events of every widget, which inWindow then narrows
    // down to this window.
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, &FocusKeeper::focusChanged);
}

FocusKeeper::~FocusKeeper() {
    qApp->removeEventFilter(this);
}

void FocusKeeper::markAnchor(QWidget* widget, std::optional<Anchor> rank) {
    // An empty QVariant clears the property, so anchorRank gives nullopt again.
    widget->setProperty(anchorProperty, rank ? QVariant(static_cast<int>(*rank)) : QVariant());
}

bool FocusKeeper::inWindow(const QWidget* widget) const {
    // window_ is a QPointer, so once the window is deleted no widget counts as inside it.
    return widget != nullptr && window_ && widget->window() == window_;
}

void FocusKeeper::settle() {
    if (!window_) {
        return;
    }
    const QWidget* focus = window_->focusWidget();
    // A non-text control that already holds the focus keeps it.
    if (focus == nullptr || focus == window_ || EditingKeyGuard::isEditableTextWidget(focus)) {
        moveFocusTo(replacementFor(nullptr));
    }
}

QWidget* FocusKeeper::replacementFor(QWidget* leaving) const {
    QWidget* window = window_;
    // The search starts at the leaving widget's parent and climbs, so the anchor nearest to it
    // wins before wider containers are searched. If no container up to the window has an anchor,
    // the window itself takes the focus.
    QWidget* container = leaving != nullptr && leaving != window ? leaving->parentWidget() : window;
    for (; container != nullptr; container = container->parentWidget()) {
        if (QWidget* anchor = bestAnchorIn(container, leaving, window)) {
            return anchor;
        }
        if (container == window) {
            break;
        }
    }
    return window;
}

void FocusKeeper::moveFocusTo(QWidget* target) {
    if (target == nullptr) {
        return;
    }
    // setFocus delivers FocusIn and focusChanged synchronously; moving_ keeps both handlers from
    // refusing or re-handling the keeper's own move.
    moving_ = true;
    target->setFocus(Qt::OtherFocusReason);
    moving_ = false;
    last_ = target;
}

bool FocusKeeper::mayTakeFocus(const QWidget* field, Qt::FocusReason reason) const {
    switch (reason) {
        case Qt::MouseFocusReason:
        case Qt::ShortcutFocusReason:
        case Qt::OtherFocusReason:  // a view giving it on purpose
            return true;
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
            // tabKey_ is set only while a Tab key pressed in this window is delivered. A Tab
            // reason outside that delivery is refused.
            return tabKey_;
        default:
            // The focus given back to where it was: a dialog closing, the window active again.
            return field == last_;
    }
}

bool FocusKeeper::eventFilter(QObject* watched, QEvent* event) {
    // The filter returns false except for a refused FocusIn, so every other event goes on to its
    // widget.
    if (!watched->isWidgetType() || !window_) {
        return false;
    }
    auto* widget = static_cast<QWidget*>(watched);
    switch (event->type()) {
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && inWindow(widget)) {
                tabKey_ = true;
                // The flag is cleared on the next event-loop turn, after the focus change caused
                // by that key press.
                QTimer::singleShot(0, this, [this] { tabKey_ = false; });
            }
            break;
        }
        case QEvent::FocusIn: {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // Only editable text fields of this window are ever refused.
            if (!moving_ && inWindow(widget) && EditingKeyGuard::isEditableTextWidget(widget) &&
                !mayTakeFocus(widget, reason)) {
                // The field never sees the focus: no edit starts and nothing is selected.
                refused_ = widget;
                return true;
            }
            break;
        }
        case QEvent::Hide: {
            // Before the widget goes, as Qt would hand the focus to the next one in the Tab chain.
            QWidget* focus = QApplication::focusWidget();
            // Spontaneous hides come from the window system. Only a programmatic hide of the
            // focused widget, or of one of its ancestors, moves the focus.
            if (!event->spontaneous() && widget != window_ && inWindow(widget) &&
                focus != nullptr && (focus == widget || widget->isAncestorOf(focus))) {
                moveFocusTo(replacementFor(widget));
            }
            break;
        }
        case QEvent::Show: {
            // A rebuilt view's anchor takes the focus that was left with the window.
            if (!event->spontaneous() && anchorRank(widget) && inWindow(widget) &&
                window_->isActiveWindow() && widget->isEnabled()) {
                QWidget* focus = QApplication::focusWidget();
                if (focus == nullptr || focus == window_) {
                    moveFocusTo(widget);
                }
            }
            break;
        }
        default:
            break;
    }
    return false;
}

void FocusKeeper::focusChanged(QWidget* old, QWidget* now) {
    if (moving_ || !window_) {
        return;
    }
    // The old widget keeps the focus if it is a visible, enabled non-text widget of this window.
    // Otherwise the replacement is searched around last_.
    if (now != nullptr && now == refused_) {
        refused_ = nullptr;
        QWidget* keep = old;
        const bool oldStays = keep != nullptr && inWindow(keep) && keep->isVisible() &&
                              keep->isEnabled() && !EditingKeyGuard::isEditableTextWidget(keep);
        moveFocusTo(oldStays ? keep : replacementFor(last_ ? last_.data() : nullptr));
        return;
    }
    if (now != nullptr) {
        // Focus in other windows is not recorded.
        if (inWindow(now)) {
            last_ = now;
        }
        return;
    }
    // The focused widget is being deleted (a focus cleared on purpose stays cleared): the focus
    // goes on once the view has been rebuilt.
    if (old != nullptr && old == last_.data() && window_->isActiveWindow()) {
        // The QPointer turns null only if the widget was deleted. A widget still alive whose focus
        // was cleared keeps the focus cleared.
        QTimer::singleShot(0, this, [this, lost = QPointer<QWidget>(old)] {
            if (!lost && window_ && window_->isActiveWindow() &&
                QApplication::focusWidget() == nullptr) {
                moveFocusTo(replacementFor(nullptr));
            }
        });
    }
}

}  // namespace quillmark::ui
