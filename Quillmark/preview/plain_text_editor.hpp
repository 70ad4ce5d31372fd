// A plain-text editor bound to a text value: the user's edits are written through the binding,
// and a bound text that differs from what the editor shows replaces the editor's whole content.
// Tab types a tab; Ctrl+Tab and Ctrl+Shift+Tab move the focus out, as in Qt's text areas.
#pragma once

#include <QFont>
#include <QSizeF>
#include <QTextEdit>
#include <string>

#include "Quillmark/ui/binding.hpp"

namespace quillmark::preview {

class PlainTextEditor : public QTextEdit {
    Q_OBJECT

  public:
    // insets: the horizontal (width) and vertical (height) inset of the text, in points.
    PlainTextEditor(ui::Binding<std::string> text, const QFont& font, QSizeF insets,
                    QWidget* parent = nullptr);

    // Pushes the bound text, the font and the insets into the editor; equal values are left
    // alone, so the caret stays where the user put it.
    void updateView(const QFont& font, QSizeF insets);
    void updateView() { updateView(font_, insets_); }

    // The editor's text as the binding receives it.
    std::string editorText() const;
    QSizeF insets() const { return insets_; }

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void applyInsets();
    void textDidChange();

    ui::Binding<std::string> text_;
    QFont font_;
    QSizeF insets_;
    std::string shown_;  // the bound text the editor's content stands for
    bool applying_ = false;
};

}  // namespace quillmark::preview
