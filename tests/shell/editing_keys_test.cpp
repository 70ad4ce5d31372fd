// The keys a text field edits with stay the field's while it has the focus; the Delete key
// deletes the selected glyphs only from the glyph grid; a clicked slider takes the focus and
// Ctrl+A there still selects every glyph; Tab reaches the grid and the editor pane, and
// Ctrl+Tab leaves the preview text.
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "Quillmark/editing/glyph_grid_view.hpp"
#include "Quillmark/editing/metrics_panel.hpp"
#include "Quillmark/kerning/kerning_editor_view.hpp"
#include "Quillmark/preview/plain_text_editor.hpp"
#include "Quillmark/preview/preview_panel.hpp"
#include "Quillmark/preview/vector_preview_view.hpp"
#include "Quillmark/shell/project_sidebar.hpp"
#include "Quillmark/ui/undoable_slider.hpp"
#include "app_harness.hpp"

using namespace quillmark;

class EditingKeysTest : public QObject {
    Q_OBJECT

    std::unique_ptr<testing::AppHarness> harness;

    core::ProjectManager& manager() { return harness->manager; }
    std::size_t glyphCount() { return manager().currentProject().glyphs.size(); }
    template <typename View>
    View* find() {
        View* view = harness->window().findChild<View*>();
        if (!view) {
            qFatal("view not shown");
        }
        return view;
    }
    QLineEdit* fontNameField() {
        for (QLineEdit* edit : harness->window().sidebar()->findChildren<QLineEdit*>()) {
            if (edit->accessibleName() == "Font Name") {
                return edit;
            }
        }
        qFatal("no Font Name field");
    }
    void focus(QWidget* widget) {
        widget->setFocus(Qt::MouseFocusReason);
        QVERIFY(widget->hasFocus());
    }
    void key(QWidget* focused, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(focused, key, modifiers);
        testing::AppHarness::settle();
    }
    void selectFirstGlyph() {
        manager().selectGlyph(manager().currentProject().glyphs.front().id);
        testing::AppHarness::settle();
    }

  private slots:
    void init() {
        harness = std::make_unique<testing::AppHarness>();
        harness->importFixtures({"A.svg", "B.svg"});
        harness->window().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&harness->window()));
        manager().editProject([](core::FontProject& project) { project.name = "My Sans Font"; });
        selectFirstGlyph();
    }
    void cleanup() { harness.reset(); }

    void textFieldsKeepTheirEditingKeys() {
        auto* preview = find<preview::PlainTextEditor>();
        preview->setPlainText("The quick fox");
        for (QWidget* field : std::initializer_list<QWidget*>{fontNameField(), preview}) {
            // Line edits move by line, text edits by document with Ctrl.
            const Qt::KeyboardModifiers whole =
                qobject_cast<QLineEdit*>(field) ? Qt::NoModifier : Qt::ControlModifier;
            focus(field);
            key(field, Qt::Key_End, whole);
            key(field, Qt::Key_Backspace, Qt::ControlModifier);  // the previous word
            key(field, Qt::Key_Home, whole);
            key(field, Qt::Key_Delete);
            key(field, Qt::Key_A, Qt::ControlModifier);
            QCOMPARE(glyphCount(), std::size_t(2));
            QCOMPARE(manager().selectedGlyphIds().size(), std::size_t(1));
        }
        QCOMPARE(manager().currentProject().name, std::string("y Sans "));
        QCOMPARE(find<preview::PreviewPanel>()->previewText(), std::string("he quick "));
        QVERIFY(preview->textCursor().hasSelection());  // Ctrl+A selected the text
    }

    void deleteKeyDeletesTheSelectedGlyphsFromTheGridOnly() {
        manager().editProject([](core::FontProject& project) {
            project.kerningPairs.push_back({.leftGlyph = "A", .rightGlyph = "B", .value = 0});
        });
        manager().setSelectedTab(1);
        testing::AppHarness::settle();
        auto* kerning = find<kerning::KerningEditorView>();
        focus(kerning->generateButton());
        key(kerning->generateButton(), Qt::Key_Delete);
        QCOMPARE(glyphCount(), std::size_t(2));
        // The kerning tab shows no glyph selection, so Delete there must not remove glyphs.
        focus(kerning->pairList());
        key(kerning->pairList(), Qt::Key_Delete);
        QCOMPARE(glyphCount(), std::size_t(2));

        manager().setSelectedTab(0);
        selectFirstGlyph();
        auto* grid = find<editing::GlyphGridView>();
        focus(grid->sizeSlider());
        key(grid->sizeSlider(), Qt::Key_Delete);
        QCOMPARE(glyphCount(), std::size_t(2));
        focus(grid);
        key(grid, Qt::Key_Delete);
        QCOMPARE(glyphCount(), std::size_t(1));
    }

    void clickedSlidersTakeTheFocusAndLeaveSelectAllToTheGlyphs() {
        auto* grid = find<editing::GlyphGridView>();
        // The single glyph's editor is built anew once every glyph is selected: found each time.
        const std::function<QSlider*()> sliders[] = {
            [grid] { return grid->sizeSlider(); },
            [this] { return find<editing::MetricsPanel>()->slider("Left Sidebearing")->slider(); },
            [this] {
                return find<preview::PreviewPanel>()->findChild<QSlider*>("fontSizeSlider");
            }};
        for (const auto& sliderNow : sliders) {
            selectFirstGlyph();
            QSlider* slider = sliderNow();
            QTest::mouseClick(slider, Qt::LeftButton, {},
                              QPoint(slider->width() - 2, slider->height() / 2));
            testing::AppHarness::settle();
            QVERIFY(slider->hasFocus());
            const int before = slider->value();
            key(slider, Qt::Key_Left);  // the arrow keys move the clicked slider
            QCOMPARE_NE(slider->value(), before);
            key(slider, Qt::Key_A, Qt::ControlModifier);
            QCOMPARE(manager().selectedGlyphIds().size(), std::size_t(2));
        }
        focus(grid);
        // An empty spot of the outline preview.
        auto* preview = find<preview::VectorPreviewView>();
        QTest::mouseClick(
            preview->viewport(), Qt::LeftButton, {},
            QPoint(preview->viewport()->width() - 2, preview->viewport()->height() - 2));
        // A right click would take the focus as a left one does, without starting an export.
        QTest::mouseClick(harness->window().sidebar()->exportButton(), Qt::RightButton);
        testing::AppHarness::settle();
        QVERIFY(grid->hasFocus());
        key(grid, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(manager().selectedGlyphIds().size(), std::size_t(2));
    }

    // Tab goes through the grid, its sort button, its size slider and the editor pane's
    // Unicode field and five metric sliders, in that order; Shift+Tab goes back the same way.
    void tabReachesTheGridAndTheEditorPane() {
        auto* grid = find<editing::GlyphGridView>();
        auto* metrics = find<editing::MetricsPanel>();
        QList<QWidget*> expected{grid, static_cast<QWidget*>(grid->sortButton()),
                                 static_cast<QWidget*>(grid->sizeSlider())};
        expected.append(metrics->findChild<QLineEdit*>());
        for (const char* label : {"Left Sidebearing", "Right Sidebearing", "Advance Width",
                                  "Vertical Offset", "Scale"}) {
            expected.append(metrics->slider(label)->slider());
        }
        focus(grid);
        QList<QWidget*> reached{grid};
        for (int step = 1; step < expected.size(); ++step) {
            key(QApplication::focusWidget(), Qt::Key_Tab);
            reached.append(QApplication::focusWidget());
        }
        QCOMPARE(reached, expected);
        for (int step = expected.size() - 2; step >= 0; --step) {
            key(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            QCOMPARE(QApplication::focusWidget(), expected[step]);
        }
    }

    // Tab types a tab in the preview text; Ctrl+Tab and Ctrl+Shift+Tab move the focus out.
    void ctrlTabLeavesThePreviewText() {
        auto* preview = find<preview::PlainTextEditor>();
        preview->setPlainText("ab");
        focus(preview);
        key(preview, Qt::Key_Tab);
        QVERIFY(preview->hasFocus());
        QCOMPARE(preview->toPlainText(), QString("\tab"));
        key(preview, Qt::Key_Tab, Qt::ControlModifier);
        QVERIFY(!preview->hasFocus());
        QWidget* after = QApplication::focusWidget();
        focus(preview);
        key(preview, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(!preview->hasFocus());
        QVERIFY(QApplication::focusWidget() != after);
        QCOMPARE(preview->toPlainText(), QString("\tab"));
    }
};

QTEST_MAIN(EditingKeysTest)
#include "editing_keys_test.moc"
