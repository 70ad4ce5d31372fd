// The licence notices sheet: the file's exact text, selectable, or the warning when the file is
// missing or not UTF-8; Return (and Done) closes it.
#include "Quillmark/shell/licenses_view.hpp"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <fstream>

using quillmark::shell::LicensesView;

// Exercises the dialog that shows the third-party licence notices, building it straight from files
// written into a temporary folder that lives as long as the test object. Each test constructs the
// view from a path, or from no path at all, and then inspects either its read-only text view or
// the label named licenseMissing that appears in its place. The layout checks show the view and
// read character positions from the text layout. The closing checks open the view as a dialog and
// look at its visibility and result.
class LicensesViewTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

    std::filesystem::path writeFile(const char* name, const std::string& bytes) {
        // The file is written in binary mode so the exact bytes, invalid UTF-8 included, reach the
        // disk without translation.
        const std::filesystem::path path = std::filesystem::path(dir.path().toStdString()) / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // The warning counts only when the label exists and carries this exact message, so a view that
    // merely lacks a text view does not pass.
    static bool showsWarning(const LicensesView& view) {
        auto* missing = view.findChild<QLabel*>("licenseMissing");
        return missing && missing->text() == "Unable to load license information";
    }

  private slots:
    void showsTheFileVerbatimInAMonospacedSelectableView() {
        // The sample mixes leading spaces, an ampersand, tag-like text and non-ASCII letters, so
        // the comparison shows that nothing is trimmed, escaped or treated as markup.
        const std::string text = "Qt: LGPLv3\n\n  indented & <b>not markup</b>\nÜmlaut ✓\n";
        LicensesView view(writeFile("notices.txt", text));
        QVERIFY(view.textView());
        QCOMPARE(view.textView()->toPlainText(), QString::fromStdString(text));
        QVERIFY(view.textView()->isReadOnly());
        QVERIFY(view.textView()->textInteractionFlags() & Qt::TextSelectableByMouse);
        QCOMPARE(view.size(), QSize(700, 600));
        QVERIFY(!showsWarning(view));
    }

    // What a reader sees: every character of a line takes the same width, narrow or wide.
    void theNoticesDrawInOneAdvance() {
        const QString line = "iW0.m|_ lMw";
        LicensesView view(writeFile("columns.txt", line.toStdString() + "\n"));
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTextLayout* layout = view.textView()->document()->firstBlock().layout();
        QVERIFY(layout && layout->lineCount() == 1);
        const QTextLine shown = layout->lineAt(0);
        // The first character's width is the reference, and every later character must match it
        // within 0.05 pixels, which holds only for a monospaced font.
        const qreal advance = shown.cursorToX(1) - shown.cursorToX(0);
        QVERIFY(advance > 0);
        for (int i = 1; i < line.size(); ++i) {
            QVERIFY2(qAbs(shown.cursorToX(i + 1) - shown.cursorToX(i) - advance) < 0.05,
                     qPrintable(QString("'%1' is not as wide as 'i'").arg(line[i])));
        }
    }

    void longLinesWrapInsteadOfScrollingSideways() {
        std::string line;
        // Sixty repetitions of an 18-character phrase make a line of 1080 characters, far wider
        // than the 700-pixel view, so a horizontal scroll maximum of zero means the line wrapped.
        for (int i = 0; i < 60; ++i) {
            line += " is hereby granted";
        }
        LicensesView view(writeFile("wide.txt", "Permission " + line + "\n"));
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCOMPARE(view.textView()->horizontalScrollBar()->maximum(), 0);
        QCOMPARE(view.textView()->toPlainText(),
                 QString::fromStdString("Permission " + line + "\n"));
    }

    void theShippedNoticesNameEveryComponent() {
        const auto text = LicensesView::loadLicenseText(
            std::filesystem::path(QUILLMARK_SOURCE_RESOURCES) / "THIRD_PARTY_LICENSES.txt");
        // loadLicenseText gives an empty optional when the file cannot be loaded, so this checks
        // that the shipped file loads before its content is searched.
        QVERIFY(text);
        for (const char* part : {"Qt", "GNU LESSER GENERAL PUBLIC LICENSE", "Unicode", "simdjson",
                                 "Apache License", "zlib", "woff2", "Brotli"}) {
            QVERIFY2(text->contains(part), part);
        }
    }

    void missingOrInvalidFilesShowTheWarning_data() {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QByteArray>("bytes");
        // The rows cover a file that does not exist, a Latin-1 byte that is not valid UTF-8, and a
        // multibyte sequence cut off at the end of the file.
        QTest::newRow("absent") << false << QByteArray();
        QTest::newRow("not UTF-8") << true << QByteArray("Latin-1 \xe9t\xe9\n");
        QTest::newRow("truncated sequence") << true << QByteArray("ok \xe2\x9c");
    }
    void missingOrInvalidFilesShowTheWarning() {
        QFETCH(bool, exists);
        QFETCH(QByteArray, bytes);
        std::optional<std::filesystem::path> file;
        if (exists) {
            file = writeFile("bad.txt", bytes.toStdString());
        } else {
            file = std::filesystem::path(dir.path().toStdString()) / "absent.txt";
        }
        LicensesView view(file);
        QVERIFY(!view.textView());
        QVERIFY(showsWarning(view));
        // A view given no path at all must show the same warning.
        LicensesView nowhere(std::nullopt);
        QVERIFY(showsWarning(nowhere));
    }

    void returnClosesTheSheetEvenFromTheTextView() {
        LicensesView view(writeFile("notices.txt", "text\n"));
        view.open();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.textView()->setFocus();
        // The key goes to the focused text view, so this shows that Return still accepts the
        // dialog instead of being taken by the read-only editor.
        QTest::keyClick(view.textView(), Qt::Key_Return);
        QVERIFY(!view.isVisible());
        QCOMPARE(view.result(), int(QDialog::Accepted));
    }

    void doneClosesTheSheetAlsoWithoutNotices() {
        LicensesView view(std::nullopt);
        view.open();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        auto* done = view.findChild<QPushButton*>();
        QCOMPARE(done->text(), QString("Done"));
        done->click();
        QVERIFY(!view.isVisible());
    }
};

QTEST_MAIN(LicensesViewTest)
#include "licenses_view_test.moc"
