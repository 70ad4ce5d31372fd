/*
 * Rewrites plain text as HTML in which each grapheme shown as emoji is wrapped in a span asking
 * for the colour emoji family, with everything else escaped, and applies this to plain-text
 * labels.
 */
#include "Quillmark/platform/qt/colour_symbol_text.hpp"

#include <QLabel>
#include <QTextBoundaryFinder>

#include "Quillmark/platform/unicode.hpp"

namespace quillmark::platform::qt {

std::optional<QString> richTextWithColourSymbols(const QString& plain) {
    // Line breaks and runs of spaces stay as in the plain text.
    QString rich = QStringLiteral("<div style=\"white-space:pre-wrap\">");
    bool hasSymbols = false;
    // Walks grapheme clusters rather than code units, so a symbol made of several code points is
    // tested and wrapped whole.
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, plain);
    qsizetype start = 0;
    while (characters.toNextBoundary() != -1) {
        const qsizetype end = characters.position();
        const QString character = plain.mid(start, end - start);
        if (unicode::showsAsEmoji(character.toStdString())) {
            hasSymbols = true;
            rich += QStringLiteral("<span style=\"font-family:'%1'\">%2</span>")
                        .arg(QString::fromLatin1(colourEmojiFamily), character);
        } else {
            // Escaped because the result is shown as rich text: a typed "<b>" must stay visible as
            // typed.
            rich += character.toHtmlEscaped();
        }
        start = end;
    }
    if (!hasSymbols) {
        // Without any symbol the caller leaves the label as it was.
        return std::nullopt;
    }
    return rich + QStringLiteral("</div>");
}

void showSymbolsInColour(QLabel& label) {
    const bool shownAsRichText =
        label.textFormat() == Qt::RichText ||
        (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(label.text()));
    // Text already shown as rich text is left alone, since treating its markup as plain text would
    // escape it.
    if (shownAsRichText) {
        return;
    }
    if (const std::optional<QString> rich = richTextWithColourSymbols(label.text())) {
        label.setTextFormat(Qt::RichText);
        label.setText(*rich);
    }
}

}  // namespace quillmark::platform::qt
