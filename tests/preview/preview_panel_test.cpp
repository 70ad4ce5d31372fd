// The preview panel driven as a user drives it: its start state, the size slider, the text
// presets, and clicks in the preview that select glyphs or select and create kerning pairs.
#include "Quillmark/preview/preview_panel.hpp"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include "Quillmark/platform/qt/qt_main_queue.hpp"
#include "Quillmark/platform/unicode.hpp"
#include "Quillmark/preview/plain_text_editor.hpp"
#include "Quillmark/preview/vector_preview_view.hpp"
#include "preview_fixtures.hpp"
#include "tests/support/view_harness.hpp"

namespace quillmark::preview {

using testing::boxGlyph;
using testing::pair;

namespace {

void settle() {
    // Runs pending events and deferred deletions so the panel's queued updates land before the
    // next check.
    testing::processEventsAndDeletions(4);
}

// A menu item's title as the menu draws it: "&&" is one ampersand, and no letter is a mnemonic.
std::string shownText(const QAction* item) {
    // A single & before a letter would make a mnemonic, and such items get a marker so they match
    // no preset name.
    if (!QKeySequence::mnemonic(item->text()).isEmpty()) {
        return "(mnemonic) " + item->text().toStdString();
    }
    // A doubled ampersand is how a literal & is written in a menu title, for example in "Numbers &
    // Punctuation".
    return QString(item->text()).replace("&&", "&").toStdString();
}

struct Harness : testing::ViewHarness<platform::qt::QtMainQueue> {
    PreviewPanel panel{bridge};

    // The panel shows at 800×500 and must be exposed before any input. The pointer is then parked
    // in the far corner, away from the glyphs near the content origin.
    Harness() {
        panel.resize(800, 500);
        panel.show();
        if (!QTest::qWaitForWindowExposed(&panel)) {
            qFatal("preview panel not exposed");
        }
        QTest::mouseMove(&panel, QPoint(790, 490));
        settle();
    }

    void typeText(const char* text) {
        panel.textEditor()->setFocus();
        // Selecting everything first makes the typed text replace the editor's content instead of
        // adding to it.
        panel.textEditor()->selectAll();
        QTest::keyClicks(panel.textEditor(), text);
        settle();
    }

    QAction* presetItem(const std::string& name) {
        for (QAction* item : panel.presetMenu()->actions()) {
            if (shownText(item) == name) {
                return item;
            }
        }
        // A missing name gives nullptr, and callers trigger the result directly.
        return nullptr;
    }

    // At 48 points A (600 units) spans x 20..48.8 of the content and V (500) 48.8..72.8.
    void clickPreview(QPoint point) {
        QWidget* overlay = panel.preview()->overlay();
        // The pointer moves to the point first, then presses there, as a real click does.
        QTest::mouseMove(overlay, point);
        QTest::mouseClick(overlay, Qt::LeftButton, {}, point);
        settle();
    }
};

}  // namespace

class PreviewPanelTest : public QObject {
    Q_OBJECT

  private slots:
    void startsWithTheFirstPresetAt48Points() {
        Harness h;
        const TextPreset& first = TextPreset::presets().front();
        QCOMPARE(h.panel.textEditor()->toPlainText().toStdString(), first.text);
        QCOMPARE(h.panel.presetNameLabel()->text(), QString("All Characters"));
        QCOMPARE(h.panel.sizeLabel()->text(), QString("48pt"));
        QCOMPARE(h.panel.preview()->inputs().text, first.text);
        QCOMPARE(h.panel.preview()->inputs().fontSize, 48.0);
        const QList<QAction*> items = h.panel.presetMenu()->actions();
        // Eleven presets, listed in the order of TextPreset::presets, with only the first ticked
        // at start.
        QCOMPARE(items.size(), 11);
        for (int i = 0; i < items.size(); ++i) {
            QCOMPARE(shownText(items[i]), TextPreset::presets()[i].name);
            QCOMPARE(items[i]->isChecked(), i == 0);
        }
    }

    void sliderStoresWholePoints() {
        Harness h;
        QSlider* slider = h.panel.sizeSlider();
        // The slider counts hundredths of a point: 3660 is 36.6, which is stored as 37. The slider
        // then snaps back to 3700.
        slider->setValue(3660);  // 36.6 points
        QCOMPARE(h.panel.fontSize(), 37.0);
        QCOMPARE(h.panel.sizeLabel()->text(), QString("37pt"));
        QCOMPARE(slider->value(), 3700);
        QCOMPARE(h.panel.preview()->inputs().fontSize, 37.0);
        slider->setValue(3650);  // halves round away from zero
        QCOMPARE(h.panel.fontSize(), 37.0);
        // 3649 is 36.49 points, just under the half, so it rounds down to 36.
        slider->setValue(3649);
        QCOMPARE(h.panel.fontSize(), 36.0);

        slider->setFocus();
        // Home and End reach the range ends, 12 and 144 points.
        QTest::keyClick(slider, Qt::Key_Home);
        QCOMPARE(h.panel.sizeLabel()->text(), QString("12pt"));
        QTest::keyClick(slider, Qt::Key_End);
        QCOMPARE(h.panel.sizeLabel()->text(), QString("144pt"));
    }

    void sizeSliderStepsByWholePoints() {
        Harness h;
        QSlider* slider = h.panel.sizeSlider();
        const auto size = [&h] { return h.panel.sizeLabel()->text(); };
        slider->setFocus();
        QTest::keyClick(slider, Qt::Key_Right);
        QCOMPARE(size(), QString("49pt"));
        // An arrow key moves one point and Page Up moves ten: 49 becomes 59.
        QTest::keyClick(slider, Qt::Key_PageUp);
        QCOMPARE(size(), QString("59pt"));
        QTest::keyClick(slider, Qt::Key_Left);
        QCOMPARE(size(), QString("58pt"));
        const auto wheel = [slider](int delta) {
            QWheelEvent event(QPointF(slider->rect().center()),
                              slider->mapToGlobal(QPointF(slider->rect().center())), {}, {0, delta},
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(slider, &event);
        };
        wheel(QWheelEvent::DefaultDeltasPerStep);
        QCOMPARE(size(), QString("59pt"));
        wheel(-2 * QWheelEvent::DefaultDeltasPerStep);
        QCOMPARE(size(), QString("57pt"));
        // A delta of 60 is half of one 120-unit notch. It changes nothing until a second 60
        // completes the step.
        wheel(60);  // half a notch waits for the other half
        QCOMPARE(size(), QString("57pt"));
        wheel(60);
        QCOMPARE(size(), QString("58pt"));
        // A click in the groove left of the handle steps down by one page, 10 points, so 58
        // becomes 48.
        QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(2, slider->height() / 2));
        QCOMPARE(size(), QString("48pt"));
    }

    void choosingAPresetReplacesTheTypedText() {
        Harness h;
        const std::string kerningTest = "AVATAR AWAY\nTo Ta Te Ty Tr\nAV AW AY AT\nVA WA YA TA";
        h.typeText("typed");
        // Typing changes the text but not the preset label, which still names the first preset.
        QCOMPARE(h.panel.previewText(), std::string("typed"));
        QCOMPARE(h.panel.preview()->inputs().text, std::string("typed"));
        QCOMPARE(h.panel.presetNameLabel()->text(), QString("All Characters"));

        h.presetItem("Kerning Test")->trigger();
        settle();
        QCOMPARE(h.panel.textEditor()->toPlainText().toStdString(), kerningTest);
        QCOMPARE(h.panel.preview()->inputs().text, kerningTest);
        QCOMPARE(h.panel.presetNameLabel()->text(), QString("Kerning Test"));
        QVERIFY(h.presetItem("Kerning Test")->isChecked());
        QVERIFY(!h.presetItem("All Characters")->isChecked());

        // Typing keeps the chosen preset ticked; choosing it again restores its text.
        h.typeText("more");
        QVERIFY(h.presetItem("Kerning Test")->isChecked());
        h.presetItem("Kerning Test")->trigger();
        settle();
        QCOMPARE(h.panel.previewText(), kerningTest);
        QCOMPARE(h.panel.textEditor()->toPlainText().toStdString(), kerningTest);
        // Kerning Test is the eighth preset, index 7, and choosing it again puts its exact text
        // back after the typing.
        QVERIFY(h.panel.selectedPreset() == TextPreset::presets()[7]);
    }

    void presetTexts() {
        using platform::unicode::codePoints;
        const std::vector<TextPreset>& presets = TextPreset::presets();
        QCOMPARE(presets.size(), std::size_t(11));
        const struct {
            const char* name;
            std::size_t lines;
        } expected[] = {{"All Characters", 3}, {"Pangrams", 4},      {"German Pangrams", 4},
                        {"Lorem Ipsum", 7},    {"Alphabet", 2},      {"Numbers", 4},
                        {"Mixed Case", 1},     {"Kerning Test", 4},  {"Numbers & Punctuation", 2},
                        {"ASCII", 1},          {"ASCII Extended", 1}};
        for (std::size_t i = 0; i < presets.size(); ++i) {
            QCOMPARE(presets[i].name, std::string(expected[i].name));
            const auto& text = presets[i].text;
            // A text's line count is its number of newlines plus one, and no preset may end with a
            // newline.
            QCOMPARE(std::size_t(std::count(text.begin(), text.end(), '\n')) + 1,
                     expected[i].lines);
            QVERIFY(!text.empty() && text.back() != '\n');
            QVERIFY(platform::unicode::isValidUtf8(text));
        }
        const std::vector<char32_t> ascii = codePoints(presets[9].text);
        // The ASCII preset holds the 95 printable characters, from space through tilde, one each.
        QCOMPARE(ascii.size(), std::size_t(95));
        QCOMPARE(ascii.front(), U' ');
        QCOMPARE(ascii.back(), U'~');
        const std::vector<char32_t> extended = codePoints(presets[10].text);
        // The extended preset holds all 128 code points from 0x80 to 0xFF in order, so index 31 is
        // 0x9F.
        QCOMPARE(extended.size(), std::size_t(128));
        QCOMPARE(extended.front(), char32_t(0x80));
        QCOMPARE(extended[31], char32_t(0x9F));
        QCOMPARE(extended.back(), char32_t(0xFF));
        QCOMPARE(presets[8].text, std::string("0123456789 $\u20ac\u00a3\u00a5\n.,;:!?'\"()[]{}"));
        for (const char* letter : {"\u00e4", "\u00f6", "\u00fc", "\u00df"}) {
            QVERIFY(presets[2].text.find(letter) != std::string::npos);
        }
        // Mixed Case is 52 bytes of single-byte characters.
        QCOMPARE(presets[6].text.size(), std::size_t(52));

        // Built once: the ids stay; equality and hashing take all three fields.
        QCOMPARE(TextPreset::presets()[3].id, presets[3].id);
        TextPreset copy = presets[3];
        QVERIFY(copy == presets[3]);
        QCOMPARE(std::hash<TextPreset>{}(copy), std::hash<TextPreset>{}(presets[3]));
        // Changing only the text must break equality, and in this case the hash differs too.
        copy.text += " ";
        QVERIFY(!(copy == presets[3]));
        QVERIFY(std::hash<TextPreset>{}(copy) != std::hash<TextPreset>{}(presets[3]));
    }

    void pairClicksSelectAndCreateKerningPairs() {
        Harness h;
        h.manager.editProject([](core::FontProject& project) {
            project.glyphs = {boxGlyph("A", "A", 600), boxGlyph("V", "V", 500),
                              boxGlyph("T", "T", 550)};
            // Two T/A pairs with different values. Clicking a T/A box must pick the first of them.
            project.kerningPairs = {pair("T", "A", -40), pair("T", "A", -90)};
        });
        h.manager.setSelectedTab(1);
        h.typeText("AV TA");
        QCOMPARE(h.panel.preview()->overlayKind(), VectorPreviewView::OverlayKind::pair);

        // x = 40 lies inside the A/V pair box, 20..72.8. No A/V pair exists, so one is appended
        // with value 0 and selected.
        h.clickPreview({40, 50});  // between A and V: no such pair yet
        const auto& pairs = h.manager.currentProject().kerningPairs;
        QCOMPARE(pairs.size(), std::size_t(3));
        QCOMPARE(pairs.back().leftGlyph, std::string("A"));
        QCOMPARE(pairs.back().rightGlyph, std::string("V"));
        QCOMPARE(pairs.back().value, 0.0);
        QCOMPARE(h.manager.selectedKerningPairId(), std::optional(pairs.back().id));
        // The pair is created without an undo step.
        QVERIFY(!h.manager.undoManager().canUndo());

        h.manager.setSelectedKerningPairId(std::nullopt);
        // After the selection is cleared, a click on the same pair finds the existing one and adds
        // nothing.
        h.clickPreview({41, 50});  // the same pair again: selected, nothing added
        QCOMPARE(pairs.size(), std::size_t(3));
        QCOMPARE(h.manager.selectedKerningPairId(), std::optional(pairs.back().id));

        // T A: of two pairs with these names the first is selected. T stands after
        // "AV" and the quarter-em space at x = 20 + 52.8 + 12.
        h.clickPreview({90, 50});
        QCOMPARE(pairs.size(), std::size_t(3));
        // The space has no glyph, so V and T form no pair. The T/A box alone holds x = 90, and it
        // selects pairs[0].
        QCOMPARE(h.manager.selectedKerningPairId(), std::optional(pairs[0].id));

        // Glyph clicks are not reported in the kerning tab.
        QVERIFY(h.manager.selectedGlyphIds().empty());
    }

    void glyphClicksSelectTheFirstGlyphOfTheName() {
        Harness h;
        core::Glyph first = boxGlyph("A", "A", 600);
        // This glyph shares the name A but maps X, so it is the only glyph that draws X.
        core::Glyph namesake = boxGlyph("A", "X", 600);  // a later glyph of the same name
        h.manager.editProject([&](core::FontProject& project) {
            project.glyphs = {first, boxGlyph("V", "V", 500), namesake};
        });
        h.manager.setSelectedTab(0);
        h.typeText("XV");
        QCOMPARE(h.panel.preview()->overlayKind(), VectorPreviewView::OverlayKind::glyph);

        h.clickPreview({30, 50});  // X, drawn by the later glyph named A
        // The click lands on X, drawn by the later glyph named A, yet the selection holds the
        // first glyph with that name.
        QCOMPARE(h.manager.selectedGlyphIds(), core::ProjectManager::GlyphIdSet{first.id});
        QCOMPARE(h.manager.lastSelectedGlyphId(), std::optional(first.id));

        // The tab switches the preview to pair mode: the same click creates a pair instead.
        h.manager.setSelectedTab(1);
        settle();
        // In the kerning tab the same spot hits the pair box of the two glyph names, A and V. The
        // glyph selection stays as it was.
        h.clickPreview({31, 50});
        QCOMPARE(h.manager.selectedGlyphIds(), core::ProjectManager::GlyphIdSet{first.id});
        QCOMPARE(h.manager.currentProject().kerningPairs.size(), std::size_t(1));
        QCOMPARE(h.manager.currentProject().kerningPairs[0].leftGlyph, std::string("A"));
        QCOMPARE(h.manager.currentProject().kerningPairs[0].rightGlyph, std::string("V"));
    }
};

}  // namespace quillmark::preview

QTEST_MAIN(quillmark::preview::PreviewPanelTest)
#include "preview_panel_test.moc"
