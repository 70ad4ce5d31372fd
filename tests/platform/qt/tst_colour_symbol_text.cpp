// The rich text that lets a message's colour symbols ask for the colour emoji font: the text a
// reader sees is the plain text's, and only the symbols change font (digits and spaces, which
// the emoji font also holds, stay in the text font).
#include <QLabel>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include "Quillmark/platform/qt/colour_symbol_text.hpp"

using namespace quillmark::platform::qt;

namespace {

// The characters of the rich text that are drawn in the colour emoji family.
QString inEmojiFamily(const QString& rich) {
    QTextDocument document;
    document.setHtml(rich);
    QString symbols;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QStringList families = it.fragment().charFormat().fontFamilies().toStringList();
            if (!families.isEmpty() && families.front() == QLatin1String(colourEmojiFamily)) {
                symbols += it.fragment().text();
            }
        }
    }
    return symbols;
}

QString shownText(const QString& rich) {
    QTextDocument document;
    document.setHtml(rich);
    return document.toPlainText();
}

}  // namespace

class ColourSymbolTextTest : public QObject {
    Q_OBJECT

  private slots:
    void symbolsAskForTheEmojiFont_data() {
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("symbols");
        QTest::newRow("severity marks")
            << QString::fromUtf8(
                   "The following issues were found:\n\n\U0001F534 Missing Space Character\n"
                   "\U0001F7E1 Missing .notdef Glyph\n\U0001F535 3 of 95 characters")
            << QString::fromUtf8("\U0001F534\U0001F7E1\U0001F535");
        QTest::newRow("text sign asking for emoji")
            << QString::fromUtf8("\u26A0\uFE0F  IMPORTANT: Save (Ctrl+S)")
            << QString::fromUtf8("\u26A0\uFE0F");
        QTest::newRow("markup characters stay text")
            << QString::fromUtf8("\u274C <b>not bold</b> & \"quoted\" \u00A9 #1 *")
            << QString::fromUtf8("\u274C");
    }
    void symbolsAskForTheEmojiFont() {
        QFETCH(QString, plain);
        QFETCH(QString, symbols);
        const std::optional<QString> rich = richTextWithColourSymbols(plain);
        QVERIFY(rich);
        QCOMPARE(shownText(*rich), plain);
        QCOMPARE(inEmojiFamily(*rich), symbols);
    }

    // A text without such symbols keeps its plain form; a label shows it as before.
    void textsWithoutSymbolsStayPlain() {
        QVERIFY(!richTextWithColourSymbols(QString::fromUtf8("Could not open: \u26A0 <x> 42")));
        QLabel label(QStringLiteral("<b>Save Failed</b>"));
        label.setTextFormat(Qt::PlainText);
        showSymbolsInColour(label);
        QCOMPARE(label.textFormat(), Qt::PlainText);
        QCOMPARE(label.text(), QStringLiteral("<b>Save Failed</b>"));

        QLabel marked(QString::fromUtf8("\U0001F7E1 <Missing>"));
        marked.setTextFormat(Qt::PlainText);
        showSymbolsInColour(marked);
        QCOMPARE(marked.textFormat(), Qt::RichText);
        QCOMPARE(shownText(marked.text()), QString::fromUtf8("\U0001F7E1 <Missing>"));
    }
};

QTEST_MAIN(ColourSymbolTextTest)
#include "tst_colour_symbol_text.moc"
