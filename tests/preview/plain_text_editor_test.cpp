// The plain-text editor of the sample text: edits flow out through the binding, a changed bound
// text replaces the content, pastes arrive as plain text, lines wrap, the insets hold.
#include "Quillmark/preview/plain_text_editor.hpp"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextFrame>

namespace quillmark::preview {

class PlainTextEditorTest : public QObject {
    Q_OBJECT

    std::string bound_;
    // Counts calls of the binding's setter, so a test can tell text the editor wrote back from
    // text it only received through updateView.
    int writes_ = 0;
    std::unique_ptr<PlainTextEditor> editor_;

    // Each test builds a fresh editor whose binding reads and writes bound_. The setter then calls
    // updateView, so every write is followed by the editor re-reading the text it has just
    // written.
    void makeEditor(std::string text) {
        bound_ = std::move(text);
        writes_ = 0;
        editor_ = std::make_unique<PlainTextEditor>(
            ui::Binding<std::string>{[this] { return bound_; },
                                     [this](std::string value) {
                                         bound_ = std::move(value);
                                         ++writes_;
                                         // The owner is
                                         // re-evaluated after
                                         // each edit.
                                         editor_->updateView();
                                     }},
            QFont("DejaVu Sans", 12), QSizeF(8, 6));
        // Waiting for exposure gives the widget its real size, which the wrapping test measures
        // against the viewport.
        editor_->resize(300, 84);
        editor_->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor_.get()));
    }

  private slots:
    void typingInTheMiddleKeepsTheCaret() {
        makeEditor("Hello\nworld");
        QCOMPARE(editor_->toPlainText(), QString("Hello\nworld"));
        QCOMPARE(writes_, 0);  // filling the editor writes nothing back
        QTextCursor cursor = editor_->textCursor();
        // Position 2 lies after "He". Typing two characters must leave the caret at 4, even though
        // each keystroke triggers a write followed by an updateView.
        cursor.setPosition(2);
        editor_->setTextCursor(cursor);
        editor_->setFocus();
        QTest::keyClicks(editor_.get(), "XY");
        QCOMPARE(bound_, std::string("HeXYllo\nworld"));
        QCOMPARE(editor_->textCursor().position(), 4);
        // Return splits the line at the caret, so the bound text gains a newline after "HeXY".
        QTest::keyClick(editor_.get(), Qt::Key_Return);
        QCOMPARE(bound_, std::string("HeXY\nllo\nworld"));
    }

    void aChangedBoundTextReplacesTheContent() {
        makeEditor("first");
        // bound_ is changed directly rather than through the setter. writes_ therefore stays at
        // zero, and the new content can only arrive through updateView.
        bound_ = "second\nline";
        editor_->updateView();
        QCOMPARE(editor_->toPlainText(), QString("second\nline"));
        QCOMPARE(writes_, 0);
        // The insets survive the replacement.
        const QTextFrameFormat format = editor_->document()->rootFrame()->frameFormat();
        // The 8 and 6 are the QSizeF passed in makeEditor: 8 on the left and right, 6 on the top
        // and bottom.
        QCOMPARE(format.leftMargin(), 8.0);
        QCOMPARE(format.rightMargin(), 8.0);
        QCOMPARE(format.topMargin(), 6.0);
        QCOMPARE(format.bottomMargin(), 6.0);
    }

    void charactersComeBackAsTyped() {
        // The editor's own plain-text form would turn the no-break space into a space.
        makeEditor("A\u00a0B");
        editor_->moveCursor(QTextCursor::End);
        QTest::keyClicks(editor_.get(), "C");
        QCOMPARE(bound_, std::string("A\u00a0BC"));
    }

    void pastedStyledTextArrivesPlain() {
        makeEditor("");
        // QClipboard::setMimeData takes ownership of mime, so the test does not delete it.
        auto* mime = new QMimeData;
        mime->setHtml("<b style=\"font-family:serif; font-size:30pt\">bold</b>");
        mime->setText("bold");
        QApplication::clipboard()->setMimeData(mime);
        editor_->paste();
        QCOMPARE(bound_, std::string("bold"));
        // The first fragment of the first block holds the pasted word. Its format must carry none
        // of the HTML's bold weight, point size or font family.
        const QTextCharFormat format = editor_->document()->begin().begin().fragment().charFormat();
        QVERIFY(format.fontWeight() != QFont::Bold);
        QVERIFY(!format.hasProperty(QTextFormat::FontPointSize));
        QVERIFY(!format.hasProperty(QTextFormat::FontFamilies));
    }

    void longLinesWrapWithoutAHorizontalScroller() {
        // 400 'm' characters are far wider than the 300-pixel editor, so they can only fit by
        // wrapping.
        makeEditor(std::string(400, 'm'));
        QCOMPARE(editor_->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        // One pixel of slack allows for rounding between the document width and the viewport
        // width.
        QVERIFY(editor_->document()->size().width() <= editor_->viewport()->width() + 1);
        // A layout taller than three font lines shows that the single text line broke into
        // several.
        QVERIFY(editor_->document()->documentLayout()->documentSize().height() >
                3 * QFontMetrics(editor_->font()).height());
    }
};

}  // namespace quillmark::preview

// QTEST_MAIN supplies main, creates the application the widgets need and runs each private slot as
// a test.
QTEST_MAIN(quillmark::preview::PlainTextEditorTest)
#include "plain_text_editor_test.moc"
