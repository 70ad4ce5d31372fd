// One role, one look: the titles, headlines and slider captions of the different views are drawn
// in the same font, and the glyph editors' canvases draw each metric's guide in the same colour.
#include <QLabel>
#include <QPainter>
#include <QTest>

#include "Quillmark/editing/glyph_canvas.hpp"
#include "Quillmark/editing/multi_glyph_overlay_canvas.hpp"
#include "Quillmark/kerning/add_kerning_pair_sheet.hpp"
#include "Quillmark/shell/export_progress_view.hpp"
#include "Quillmark/shell/licenses_view.hpp"
#include "Quillmark/shell/title_view.hpp"
#include "tests/shell/app_harness.hpp"

using namespace quillmark;

namespace {

// Returns the first label with exactly this text that is visible relative to root, or null;
// compareFonts turns a null into a failure named after the label.
QLabel* labelWithText(QWidget* root, const QString& text) {
    for (QLabel* label : root->findChildren<QLabel*>()) {
        if (label->text() == text && label->isVisibleTo(root)) {
            return label;
        }
    }
    return nullptr;
}

// The family comes from QFontInfo, which gives the family actually used for drawing, so two
// requests that resolve to the same font compare as equal.
QString describe(const QFont& font) {
    return QString("%1 %2pt weight %3")
        .arg(QFontInfo(font).family())
        .arg(font.pointSizeF())
        .arg(font.weight());
}

// Every named label draws in the first one's font.
void compareFonts(const std::vector<std::pair<const char*, QLabel*>>& labels) {
    // Every label is checked for null before the first one's font is read below.
    for (const auto& [name, label] : labels) {
        QVERIFY2(label, name);
    }
    // The first label in the list is the reference; every other label must match its point size,
    // weight and resolved family.
    const QFont first = labels.front().second->font();
    for (const auto& [name, label] : labels) {
        const QFont shown = label->font();
        QVERIFY2(
            shown.pointSizeF() == first.pointSizeF() && shown.weight() == first.weight() &&
                QFontInfo(shown).family() == QFontInfo(first).family(),
            qPrintable(QString("%1: %2, %3: %4")
                           .arg(labels.front().first, describe(first), name, describe(shown))));
    }
}

// The hue of the guide line drawn across row y (antialiased over a pixel or two), seen at x; -1
// for a grey one.
int guideHue(const QImage& image, double y, int x) {
    // Starts from the background 25 rows below the line and keeps the most saturated pixel of rows
    // y-1 to y+2, which covers an antialiased line. If the strongest saturation is 10 or less, the
    // line counts as grey (-1).
    const QColor background = image.pixelColor(x, static_cast<int>(y) + 25);
    QColor strongest = background;
    for (int row = static_cast<int>(y) - 1; row <= static_cast<int>(y) + 2; ++row) {
        const QColor seen = image.pixelColor(x, row);
        if (seen.hsvSaturation() > strongest.hsvSaturation()) {
            strongest = seen;
        }
    }
    return strongest.hsvSaturation() > 10 ? strongest.hsvHue() : -1;
}

// Grey matches only grey. Hues are compared around the colour circle, so 355 and 5 are 10 apart
// and count as the same hue, while 0 and 20 do not.
bool sameHue(int a, int b) {
    if (a < 0 || b < 0) {
        return a == b;
    }
    const int distance = std::abs(a - b);
    return std::min(distance, 360 - distance) <= 15;
}

}  // namespace

class ViewStylesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<testing::AppHarness> harness;

    core::ProjectManager& manager() { return harness->manager; }
    shell::MainWindow& window() { return harness->window(); }

    // Selects glyphs by their position in the current project; at() throws for a position the
    // project does not have.
    void showGlyphs(std::vector<std::size_t> indexes) {
        core::ProjectManager::GlyphIdSet ids;
        for (std::size_t index : indexes) {
            ids.insert(manager().currentProject().glyphs.at(index).id);
        }
        manager().setSelectedGlyphIds(ids);
        testing::AppHarness::settle();
    }

  private slots:
    // The sample project supplies the glyphs at positions 2 and 3 that the slider test selects.
    void init() {
        harness = std::make_unique<testing::AppHarness>();
        manager().openSampleProject();
        testing::AppHarness::settle();
    }
    void cleanup() { harness.reset(); }

    // The sheet and the licences view are built on their own, outside the window, and their titles
    // must still match the window's titles.
    void titlesShareOneFont() {
        kerning::AddKerningPairSheet sheet(window().environment().projectManager, {});
        shell::LicensesView licences(std::nullopt);
        compareFonts({{"glyph grid", window().findChild<QLabel*>("glyphGridTitle")},
                      {"add pair sheet", labelWithText(&sheet, "Add Kerning Pair")},
                      {"licences", licences.findChild<QLabel*>("licensesTitle")},
                      {"export sheet", window().exportSheet()->titleLabel()}});
    }

    void headlinesShareOneFont() {
        auto* preview = window().findChild<QLabel*>("previewTitle");
        QLabel* project = window().titleView()->titleLabel();
        // Tab 1 is selected so that the "Kerning Pairs" headline is visible, which labelWithText
        // requires; the other two labels were fetched before the switch.
        manager().setSelectedTab(1);
        testing::AppHarness::settle();
        compareFonts({{"kerning pairs", labelWithText(&window(), "Kerning Pairs")},
                      {"preview", preview},
                      {"window title", project}});
    }

    // The single- and the multi-glyph editor caption their sliders alike.
    void sliderCaptionsShareOneFont() {
        // The caption is found first with one glyph selected and then with two, and the second
        // label must be a different widget from the first.
        showGlyphs({2});
        QLabel* single = labelWithText(&window(), "Left Sidebearing");
        QVERIFY(single);
        const QFont singleFont = single->font();
        showGlyphs({2, 3});
        QLabel* multiple = labelWithText(&window(), "Left Sidebearing");
        QVERIFY(multiple && multiple != single);
        QCOMPARE(describe(multiple->font()), describe(singleFont));
    }

    // The single-glyph canvas is painted into a white image, and the overlay is grabbed as a
    // widget. The line is sampled 20 pixels in from the left edge of the first and from the right
    // edge of the second, and each metric value is mapped to a row through its canvas's own
    // mapping.
    void bothGlyphCanvasesDrawEachGuideInOneColour() {
        const editing::CanvasMetrics metrics;
        const QSize size(600, 500);
        editing::GlyphCanvas single(window().environment().projectManager, core::Uuid(), metrics);
        QImage singleImage(size, QImage::Format_ARGB32);
        singleImage.fill(Qt::white);
        {
            QPainter painter(&singleImage);
            single.drawCanvas(painter, size);
        }
        const editing::CanvasMapping singleMapping = editing::CanvasMapping::of(size, metrics);

        editing::MultiGlyphOverlayCanvas overlay;
        overlay.setContent({}, metrics.ascender, metrics.descender, metrics.xHeight,
                           metrics.capHeight);
        overlay.resize(size);
        const QImage overlayImage = overlay.grab().toImage();
        const auto overlayMapping =
            editing::MultiGlyphOverlayCanvas::mapping(size, metrics.ascender, metrics.descender);
        QVERIFY(overlayMapping);

        for (const auto& [name, value] :
             {std::pair{"baseline", 0.0}, std::pair{"x-height", metrics.xHeight},
              std::pair{"cap height", metrics.capHeight}, std::pair{"ascender", metrics.ascender},
              std::pair{"descender", metrics.descender}}) {
            const int inSingle = guideHue(singleImage, singleMapping.y(value), 20);
            const int inOverlay =
                guideHue(overlayImage, overlayMapping->map({0, value}).y(), size.width() - 20);
            QVERIFY2(
                sameHue(inSingle, inOverlay),
                qPrintable(QString("%1: hue %2 and %3").arg(name).arg(inSingle).arg(inOverlay)));
        }
    }
};

QTEST_MAIN(ViewStylesTest)
#include "view_styles_test.moc"
