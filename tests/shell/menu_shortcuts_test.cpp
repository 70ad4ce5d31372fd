// Every menu command's key does the command from every kind of text field (a line, a number
// field, the preview's text), on the X display with the desktop's own key bindings, where a text
// field would take some of them (Ctrl+E is End there). The field keeps its text.
#include <QAction>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "Quillmark/preview/plain_text_editor.hpp"
#include "Quillmark/shell/project_sidebar.hpp"
#include "app_harness.hpp"

using namespace quillmark;

class MenuShortcutsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<testing::AppHarness> harness;

    QWidget* textField(const QString& kind) {
        if (kind == "preview text") {
            return harness->window().findChild<preview::PlainTextEditor*>();
        }
        const QString label = kind == "line" ? "Font Name" : "Ascender";
        for (QLineEdit* edit : harness->window().sidebar()->findChildren<QLineEdit*>()) {
            if (edit->accessibleName() == label) {
                return edit;
            }
        }
        return nullptr;
    }
    static QString text(QWidget* field) {
        if (auto* line = qobject_cast<QLineEdit*>(field)) {
            return line->text();
        }
        return static_cast<preview::PlainTextEditor*>(field)->toPlainText();
    }

  private slots:
    void init() {
        harness = std::make_unique<testing::AppHarness>();
        harness->importFixtures({"A.svg", "B.svg"});
        harness->manager.selectGlyph(harness->manager.currentProject().glyphs.front().id);
        testing::AppHarness::settle();
        harness->window().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&harness->window()));
    }
    void cleanup() { harness.reset(); }

    void everyMenuKeyDoesItsCommandFromATextField_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("command");
        // Undo and Redo stay the document's as they are; the Delete key edits in a field.
        const QStringList commands{"New Project",     "Import SVG...",  "Save", "Save As...",
                                   "Open Project...", "Export Font...", "Quit", "Clear Selection",
                                   "Show Glyph Grid", "Quillmark Help"};
        for (const char* field : {"line", "number", "preview text"}) {
            for (const QString& command : commands) {
                QTest::addRow("%s, %s", field, qPrintable(command)) << field << command;
            }
        }
    }
    void everyMenuKeyDoesItsCommandFromATextField() {
        QFETCH(QString, field);
        QFETCH(QString, command);
        QAction* action = harness->app.command(command);
        QVERIFY(action);
        QVERIFY2(action->isEnabled(), qPrintable(command));
        QVERIFY(!action->shortcut().isEmpty());
        QWidget* edit = textField(field);
        QVERIFY(edit);
        if (auto* preview = qobject_cast<preview::PlainTextEditor*>(edit)) {
            preview->setPlainText("The quick fox");
            QTextCursor start = preview->textCursor();
            start.movePosition(QTextCursor::Start);
            preview->setTextCursor(start);
        }
        edit->setFocus(Qt::MouseFocusReason);
        QVERIFY(edit->hasFocus());
        const QString before = text(edit);
        QSignalSpy triggered(action, &QAction::triggered);
        QTest::keySequence(edit, action->shortcut());
        QCOMPARE(triggered.count(), 1);
        if (command != "New Project" && command != "Open Project...") {
            QCOMPARE(text(edit), before);
        }
    }
};

QTEST_MAIN(MenuShortcutsTest)
#include "menu_shortcuts_test.moc"
