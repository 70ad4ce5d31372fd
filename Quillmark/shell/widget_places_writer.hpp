// For the desktop checks: while the program runs, writes the screen rectangle of every shown,
// named widget (and of the glyph grid's first card) to a file, so that a script driving the real
// program with xdotool clicks where the controls are on whatever fonts the machine has; and the
// grid's focused and selected cards.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

namespace quillmark::shell {

class WidgetPlacesWriter : public QObject {
  public:
    // The environment variable that names the file; the writer runs only when it is set.
    static constexpr const char* environmentVariable = "QUILLMARK_WIDGET_PLACES";

    explicit WidgetPlacesWriter(QString path, QObject* parent = nullptr);

    // "focus" and the focused widget's name, then one line per widget: its name (object name,
    // else accessible name, spaces as '_'), then x, y, width and height on the screen; after a
    // shown alert's, "alert", its text, " / " and its informative text on one line.
    static QString places();

  private:
    void write() const;

    QString path_;
    QTimer timer_;
};

}  // namespace quillmark::shell
