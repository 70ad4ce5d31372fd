// The outline preview as the user sees it: outlines drawn where the layout puts them, hover and
// clicks in glyph and pair mode, hit boxes rebuilt only from the main queue, the highlight colours.
#include "Quillmark/preview/vector_preview_view.hpp"

#include <QApplication>
#include <QImage>
#include <QTest>
#include <cstdint>
#include <list>
#include <vector>

#include "preview_fixtures.hpp"

namespace quillmark::preview {

using testing::boxGlyph;
using testing::pair;

namespace {

// At 100 points a new project's em is 0.1 point per unit: A's box spans x 26..74 and V's
// (after A/V -100) x 75..115, both from y 30 to the baseline at 100; line two's baseline is 220.
// The view reads its owner's lists; these live as long as the test program.
template <typename T>
const std::vector<T>* kept(std::vector<T> list) {
    static std::list<std::vector<T>> lists;
    return &lists.emplace_back(std::move(list));
}

VectorPreviewView::Inputs inputs(std::string text) {
    VectorPreviewView::Inputs in;
    in.text = std::move(text);
    in.glyphs = kept(std::vector{boxGlyph("A", "A", 600), boxGlyph("V", "V", 500)});
    in.fontSize = 100;
    return in;
}

void settle() {
    for (int turn = 0; turn < 4; ++turn) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

bool isDark(const QImage& image, int x, int y) {
    return qGray(image.pixel(x, y)) < 80;
}

struct Shown {
    std::unique_ptr<VectorPreviewView> view;
    std::vector<std::string> clicks;

    explicit Shown(VectorPreviewView::Inputs in) {
        in.onGlyphClicked = [this](const std::string& name) { clicks.push_back(name); };
        in.onPairClicked = [this](const std::string& l, const std::string& r) {
            clicks.push_back(l + "|" + r);
        };
        view = std::make_unique<VectorPreviewView>(std::move(in));
        QPalette palette = view->palette();
        palette.setColor(QPalette::Base, Qt::white);
        palette.setColor(QPalette::Text, Qt::black);
        view->setPalette(palette);
        view->resize(600, 400);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        // Start with the pointer off the content: moves to where an earlier test left it
        // would not be reported.
        QTest::mouseMove(view.get(), QPoint(590, 390));
        settle();
    }

    void setInputs(VectorPreviewView::Inputs in) {
        in.onGlyphClicked = view->inputs().onGlyphClicked;
        in.onPairClicked = view->inputs().onPairClicked;
        view->setInputs(std::move(in));
    }

    void hover(QPoint point) { QTest::mouseMove(view->overlay(), point); }
    void click(QPoint point) { QTest::mouseClick(view->overlay(), Qt::LeftButton, {}, point); }
};

}  // namespace

class VectorPreviewViewTest : public QObject {
    Q_OBJECT

  private slots:
    void drawsOutlinesWhereTheLayoutPutsThem() {
        VectorPreviewView::Inputs in = inputs("AV\nA");
        in.kerningPairs = kept(std::vector{pair("A", "V", -100)});
        Shown shown(std::move(in));
        VectorPreviewView& view = *shown.view;
        QCOMPARE(view.canvas()->size(), QSize(140, 280));

        const QImage image = view.viewport()->grab().toImage();
        QVERIFY(isDark(image, 50, 65));    // A
        QVERIFY(isDark(image, 95, 65));    // V, pulled left by the pair
        QVERIFY(!isDark(image, 120, 65));  // where an unkerned V would end
        QVERIFY(!isDark(image, 50, 25));   // above the outline's top
        QVERIFY(!isDark(image, 50, 105));  // below the baseline: y points up in font units
        QVERIFY(isDark(image, 50, 185));   // the second line's A
        QVERIFY(!isDark(image, 50, 140));  // between the lines
        // The first rendering recorded the content size.
        QCOMPARE(view.canvasSize(), QSizeF(140, 280));
    }

    void glyphModeReportsTheHoveredCharacter() {
        VectorPreviewView::Inputs in = inputs("AV");
        in.interactiveGlyphMode = true;
        Shown shown(std::move(in));
        QCOMPARE(shown.view->overlayKind(), VectorPreviewView::OverlayKind::glyph);
        QCOMPARE(shown.view->characters().size(), std::size_t(2));

        shown.click({40, 60});  // nothing hovered yet
        QVERIFY(shown.clicks.empty());

        shown.hover({100, 60});
        QVERIFY(shown.view->hoveredGlyph());
        QCOMPARE(shown.view->hoveredGlyph()->glyphName, std::string("V"));
        shown.click({100, 60});
        QCOMPARE(shown.clicks, std::vector<std::string>{"V"});

        // (100, 25) lies in V's box above its outline: only the orange highlight tints it.
        const QColor tint = shown.view->viewport()->grab().toImage().pixelColor(100, 25);
        QVERIFY2(tint.red() > tint.blue() + 10, qPrintable(tint.name()));

        shown.hover({300, 60});  // inside the overlay, outside every box
        QVERIFY(!shown.view->hoveredGlyph());
        shown.click({300, 60});
        QCOMPARE(shown.clicks.size(), std::size_t(1));
    }

    void pairModeReportsTheFirstHoveredPair() {
        VectorPreviewView::Inputs in = inputs("AVA");
        // Both flags: pair mode wins, glyph boxes are never built.
        in.interactiveKerningMode = true;
        in.interactiveGlyphMode = true;
        Shown shown(std::move(in));
        QCOMPARE(shown.view->overlayKind(), VectorPreviewView::OverlayKind::pair);
        QVERIFY(shown.view->characters().empty());
        QCOMPARE(shown.view->characterPairs().size(), std::size_t(2));

        shown.hover({95, 60});  // over V: both boxes, the earlier (AV) wins
        shown.click({95, 60});
        shown.hover({140, 60});  // over the second A: only VA
        shown.click({140, 60});
        QCOMPARE(shown.clicks, (std::vector<std::string>{"A|V", "V|A"}));
    }

    void changeHandlersQueueTheRebuild() {
        VectorPreviewView::Inputs in = inputs("AV");
        in.interactiveGlyphMode = true;
        Shown shown(std::move(in));
        shown.hover({50, 60});
        QVERIFY(shown.view->hoveredGlyph());

        VectorPreviewView::Inputs next = inputs("VAV");
        next.interactiveGlyphMode = true;
        shown.setInputs(next);
        // The text change cleared the hover at once; the boxes wait for the main queue.
        QVERIFY(!shown.view->hoveredGlyph());
        QVERIFY(shown.view->needsRecalculation());
        QCOMPARE(shown.view->characters().size(), std::size_t(2));
        settle();
        QVERIFY(!shown.view->needsRecalculation());
        QCOMPARE(shown.view->characters().size(), std::size_t(3));
        QCOMPARE(shown.view->characters()[0].glyphName, std::string("V"));
        shown.click({50, 60});  // the text changed since the last hover
        QVERIFY(shown.clicks.empty());

        // Turning the mode off empties the boxes at once and removes the overlay.
        next.interactiveGlyphMode = false;
        shown.setInputs(next);
        QVERIFY(shown.view->characters().empty());
        QCOMPARE(shown.view->overlayKind(), VectorPreviewView::OverlayKind::none);
        QVERIFY(!shown.view->overlay());
    }

    void boxesFollowEditsThatKeepTheContentSize() {
        // The long second line sets the width; widening A on the first line does not change it.
        VectorPreviewView::Inputs in = inputs("AV\nVVVVVVVV");
        in.interactiveGlyphMode = true;
        Shown shown(in);
        const QSize size = shown.view->canvas()->size();
        std::vector<core::Glyph> widened = *in.glyphs;
        widened[0].storeMetrics({.advanceWidth = 900});
        in.glyphs = kept(std::move(widened));
        shown.setInputs(in);
        settle();
        QCOMPARE(shown.view->canvas()->size(), size);
        QCOMPARE(shown.view->characters()[1].bounds.x, 20 + 90.0);
        shown.hover({100, 60});  // once V, now the wider A
        shown.click({100, 60});
        QCOMPARE(shown.clicks, std::vector<std::string>{"A"});
    }

    void oneLayoutServesWhileTheOwnersCountStands() {
        std::vector<core::Glyph> glyphs{boxGlyph("A", "A", 600), boxGlyph("V", "V", 500)};
        std::uint64_t revision = 1;
        VectorPreviewView::Inputs in = inputs("AV");
        in.glyphs = &glyphs;
        in.listsRevision = &revision;
        Shown shown(in);
        const auto first = shown.view->layout();
        QCOMPARE(shown.view->layout().get(), first.get());
        // An edit in place is announced by the count at once, before the owner hands over new
        // inputs: the next use lays out the current list, never the old one.
        glyphs[0].storeMetrics({.advanceWidth = 900});
        glyphs.push_back(boxGlyph("W", "W", 700));
        ++revision;
        const auto next = shown.view->layout();
        QVERIFY(next.get() != first.get());
        QCOMPARE(next->walkLine(0, 0).endX, 100 * (900 + 500) / 1000.0);
        // A rename in place reaches the kerning at the next count as well.
        std::vector<core::KerningPair> pairs{pair("A", "V.alt", -100)};
        in.kerningPairs = &pairs;
        shown.setInputs(in);
        QCOMPARE(shown.view->layout()->walkLine(0, 0).endX, 100 * (900 + 500) / 1000.0);
        glyphs[1].name = "V.alt";
        ++revision;
        QCOMPARE(shown.view->layout()->walkLine(0, 0).endX, 100 * (900 - 100 + 500) / 1000.0);
        // Without a count every use lays the text out anew.
        in.listsRevision = nullptr;
        shown.setInputs(in);
        QVERIFY(shown.view->layout().get() != shown.view->layout().get());
    }

    void pairHighlightTurnsGreenOnceThePairExists() {
        VectorPreviewView::Inputs in = inputs("AV");
        in.interactiveKerningMode = true;
        Shown shown(in);
        shown.hover({50, 60});
        QVERIFY(shown.view->hoveredPair());
        // (50, 25) lies in the box, above the outlines: only the highlight tints it.
        QColor tint = shown.view->viewport()->grab().toImage().pixelColor(50, 25);
        QVERIFY2(tint.blue() > tint.green() + 10, qPrintable(tint.name()));

        in.kerningPairs = kept(std::vector{pair("A", "V", 0)});
        shown.setInputs(in);
        settle();
        QVERIFY(shown.view->hoveredPair());  // a rebuild keeps the hovered box
        tint = shown.view->viewport()->grab().toImage().pixelColor(50, 25);
        QVERIFY2(tint.green() > tint.blue() + 10, qPrintable(tint.name()));

        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(shown.view->overlay(), &leave);
        QVERIFY(!shown.view->hoveredPair());
    }
};

}  // namespace quillmark::preview

QTEST_MAIN(quillmark::preview::VectorPreviewViewTest)
#include "vector_preview_view_test.moc"
