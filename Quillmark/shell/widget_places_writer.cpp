/*
 * Publishes the on-screen layout as a text file every 150 ms, for scripts that drive the running
 * program. places() walks each visible top-level window and its visible descendants. It emits one
 * line per named widget with its global rectangle, plus extra lines for message boxes and glyph
 * grids. write() replaces the file through QSaveFile, so a reader never sees a half-written list.
 * The timer starts in the constructor and keeps firing for as long as the writer lives.
 */
#include "Quillmark/shell/widget_places_writer.hpp"

#include <QApplication>
#include <QMessageBox>
#include <QSaveFile>
#include <QStringList>
#include <QWidget>
#include <optional>
#include <utility>

#include "Quillmark/editing/glyph_grid_cells.hpp"

namespace quillmark::shell {

namespace {

// Often enough that a script waits a moment at most after the layout changes.
constexpr int writeInterval = 150;

// Example: a widget named "saveButton" at global (40, 12), 80 by 24, yields "saveButton 40 12 80
// 24". Fields are space-separated, which is why widgetName removes spaces from names.
QString placeLine(const QString& name, const QRect& global) {
    return QStringLiteral("%1 %2 %3 %4 %5\n")
        .arg(name)
        .arg(global.x())
        .arg(global.y())
        .arg(global.width())
        .arg(global.height());
}

// An empty result means the widget gets no place line.
QString widgetName(const QWidget* widget) {
    QString name = widget->objectName();
    if (name.isEmpty()) {
        name = widget->accessibleName();
    }
    // "Save As" becomes "Save_As", so a name stays one field.
    return name.replace(' ', '_');
}

// Only the top-left corner is mapped to the screen; the size is kept as it is.
QRect globalRect(const QWidget* widget, const QRect& local) {
    return QRect(widget->mapToGlobal(local.topLeft()), local.size());
}

}  // namespace

WidgetPlacesWriter::WidgetPlacesWriter(QString path, QObject* parent)
    : QObject(parent), path_(std::move(path)) {
    // Nothing is written until the first tick; after that the file is rewritten on every tick.
    connect(&timer_, &QTimer::timeout, this, &WidgetPlacesWriter::write);
    timer_.start(writeInterval);
}

QString WidgetPlacesWriter::places() {
    QString lines;
    if (const QWidget* focus = QApplication::focusWidget()) {
        lines += QStringLiteral("focus %1\n").arg(widgetName(focus));
    }
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible()) {
            continue;
        }
        // findChildren searches recursively, so nested widgets are included; prepending puts the
        // window's own line first.
        QList<QWidget*> widgets = window->findChildren<QWidget*>();
        widgets.prepend(window);
        for (QWidget* widget : widgets) {
            // isVisible is false for a widget under a hidden ancestor, so each descendant of a
            // hidden widget is skipped as well.
            if (!widget->isVisible()) {
                continue;
            }
            if (const QString name = widgetName(widget); !name.isEmpty()) {
                lines += placeLine(name, globalRect(widget, widget->rect()));
            }
            // A message box also gets an alert line; simplified() collapses line breaks, so
            // multi-line texts stay on one line.
            if (const auto* alert = qobject_cast<QMessageBox*>(widget)) {
                lines +=
                    QStringLiteral("alert %1 / %2\n")
                        .arg(alert->text().simplified(), alert->informativeText().simplified());
            }
            if (auto* cells = qobject_cast<editing::GlyphGridCells*>(widget)) {
                // Card 0's rectangle is reported only when a hit test at its centre gives card 0
                // back.
                const QRect card = cells->cardRect(0).toAlignedRect();
                if (cells->cardAt(card.center()) == std::size_t(0)) {
                    lines += placeLine(QStringLiteral("firstGlyphCard"), globalRect(cells, card));
                }
                // The cards the keyboard is on and that are selected, by their place in the
                // display order, and the focused card's rectangle.
                QStringList selected;
                for (std::size_t index : cells->selectedCards()) {
                    selected << QString::number(index);
                }
                const std::optional<std::size_t> focused = cells->focusCard();
                // Example: four columns, focus on card 2 and cards 1 and 2 selected gives
                // "glyphCards columns 4 focus 2 selected 1,2".
                lines += QStringLiteral("glyphCards columns %1 focus %2 selected %3\n")
                             .arg(cells->columnCount())
                             .arg(focused ? QString::number(*focused) : QStringLiteral("none"))
                             .arg(selected.isEmpty() ? QStringLiteral("none") : selected.join(','));
                // Without a focused card no focusedGlyphCard line is written.
                if (focused) {
                    lines +=
                        placeLine(QStringLiteral("focusedGlyphCard"),
                                  globalRect(cells, cells->cardRect(*focused).toAlignedRect()));
                }
            }
        }
    }
    return lines;
}

void WidgetPlacesWriter::write() const {
    // QSaveFile writes to a temporary file and replaces the target only on commit. A failed open
    // skips this tick, and the next tick tries again.
    QSaveFile file(path_);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(places().toUtf8());
        file.commit();
    }
}

}  // namespace quillmark::shell
