/*
 * Binds a QTextEdit to a text binding both ways. User edits raise textChanged, and textDidChange
 * records the editor's text in shown_ and passes it to the binding's setter. updateView pulls the
 * bound text and replaces the content only when it differs from shown_, so an unchanged binding
 * keeps the caret and the editor's undo history. applying_ stays true while the code itself
 * changes the document, so those changes are not sent back through the binding.
 */
#include "Quillmark/preview/plain_text_editor.hpp"

#include <QKeyEvent>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextFrameFormat>
#include <utility>

namespace quillmark::preview {

PlainTextEditor::PlainTextEditor(ui::Binding<std::string> text, const QFont& font, QSizeF insets,
                                 QWidget* parent)
    : QTextEdit(parent), text_(std::move(text)), font_(font), insets_(insets) {
    setObjectName("previewTextEditor");
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setAcceptRichText(false);
    setUndoRedoEnabled(true);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    setFont(font_);
    applyInsets();
    connect(this, &QTextEdit::textChanged, this, [this] { textDidChange(); });
    updateView();
}

std::string PlainTextEditor::editorText() const {
    // Blocks come out as line feeds; every other character (no-break spaces too) as typed.
    QString raw = document()->toRawText();
    raw.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return raw.toStdString();
}

void PlainTextEditor::updateView(const QFont& font, QSizeF insets) {
    // A binding with no getter reads as empty text.
    const std::string bound = text_.get ? text_.get() : std::string();
    if (bound != shown_) {
        // setPlainText raises textChanged; with applying_ set, textDidChange ignores it instead of
        // writing the text back to the binding.
        applying_ = true;
        setPlainText(QString::fromStdString(bound));
        shown_ = bound;
        applying_ = false;
        // Reapplies the insets after the content is replaced; applyInsets returns at once if the
        // root frame's margins still match.
        applyInsets();
    }
    // Also checks the widget's own font, so a font changed on the widget by other means is set
    // back to the requested one.
    if (font != font_ || this->font() != font) {
        font_ = font;
        setFont(font_);
    }
    if (insets != insets_) {
        insets_ = insets;
        applyInsets();
    }
}

void PlainTextEditor::keyPressEvent(QKeyEvent* event) {
    const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    if (tab && (event->modifiers() & Qt::ControlModifier)) {
        // The text edit keeps Tab as input; past it, the focus moves as Tab moves it elsewhere.
        const bool backwards =
            event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier);
        QWidget::focusNextPrevChild(!backwards);
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void PlainTextEditor::applyInsets() {
    QTextFrame* root = document()->rootFrame();
    QTextFrameFormat format = root->frameFormat();
    // Returns early when all four margins already match, so no frame-format change is made.
    if (format.leftMargin() == insets_.width() && format.rightMargin() == insets_.width() &&
        format.topMargin() == insets_.height() && format.bottomMargin() == insets_.height()) {
        return;
    }
    format.setLeftMargin(insets_.width());
    format.setRightMargin(insets_.width());
    format.setTopMargin(insets_.height());
    format.setBottomMargin(insets_.height());
    // Keeps applying_ true across the format change so a textChanged it may raise is not taken as
    // an edit, then restores the caller's value for updateView's nested use.
    const bool wasApplying = std::exchange(applying_, true);
    root->setFrameFormat(format);
    applying_ = wasApplying;
}

void PlainTextEditor::textDidChange() {
    if (applying_) {
        return;
    }
    // shown_ tracks the edit, so a later updateView whose binding returns this same text leaves
    // the document alone.
    shown_ = editorText();
    if (text_.set) {
        text_.set(shown_);
    }
}

}  // namespace quillmark::preview
