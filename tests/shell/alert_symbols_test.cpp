// The alerts as the desktop draws them (run on an X display): their severity marks and other
// symbols draw in colour from the colour emoji font, even where a symbol font that comes first
// in the fallback holds them in one colour, and they are never the empty box of a missing glyph.
#include <QApplication>
#include <QGlyphRun>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QRawFont>
#include <QTest>
#include <QTextLayout>

#include "Quillmark/core/document/project_manager.hpp"
#include "Quillmark/core/recent/recent_projects_manager.hpp"
#include "Quillmark/platform/manual_background_executor.hpp"
#include "Quillmark/platform/memory_settings_store.hpp"
#include "Quillmark/platform/qt/alert_labels.hpp"
#include "Quillmark/platform/qt/colour_symbol_text.hpp"
#include "Quillmark/platform/qt/qt_dialogs.hpp"
#include "Quillmark/platform/qt/qt_main_queue.hpp"
#include "tests/support/view_harness.hpp"

using namespace quillmark;

namespace {

// Pixels of strong colour near this hue (degrees), as a coloured symbol draws them; text and
// the empty box of a missing glyph are grey.
int colouredPixels(const QImage& image, int hue) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            const int distance = std::abs(colour.hsvHue() - hue);
            if (colour.hsvHue() >= 0 && std::min(distance, 360 - distance) <= 25 &&
                colour.hsvSaturation() > 128 && colour.value() > 100) {
                ++count;
            }
        }
    }
    return count;
}

// Whether every glyph that lays out the text exists in the font it came from.
QString missingGlyphs(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QString missing;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        for (quint32 glyph : run.glyphIndexes()) {
            if (glyph == 0) {
                missing += run.rawFont().familyName() + " has no glyph; ";
            }
        }
    }
    return missing;
}

// Whether fontconfig's emoji family is a colour font here (a bare machine may have none).
bool hasColourEmojiFont() {
    const QRawFont font =
        QRawFont::fromFont(QFont(QString::fromLatin1(platform::qt::colourEmojiFamily)));
    for (const char* table : {"CBDT", "COLR", "sbix", "SVG "}) {
        if (!font.fontTable(table).isEmpty()) {
            return true;
        }
    }
    return false;
}

QImage drawn(const QString& text, const QFont& font) {
    QFont large = font;
    large.setPointSize(28);
    QImage image(200, 80, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(large);
    painter.setPen(Qt::black);
    painter.drawText(image.rect(), Qt::AlignCenter, text);
    return image;
}

}  // namespace

class AlertSymbolsTest : public QObject {
    Q_OBJECT

  private slots:
    void severityMarksDrawInColour() {
        if (!hasColourEmojiFont()) {
            QSKIP("no colour emoji font installed");
        }
        platform::qt::QtMainQueue mainQueue;
        platform::qt::QtDialogs dialogs;
        platform::MemorySettingsStore settings;
        core::RecentProjectsManager recent(settings);
        testing::UnusedGenerator generator;
        platform::ManualBackgroundExecutor background;
        core::ProjectManager manager({.mainQueue = mainQueue,
                                      .dialogs = dialogs,
                                      .recentProjects = recent,
                                      .fontGenerator = generator,
                                      .background = background,
                                      .log = [](const std::string&) {}});
        // An empty project has a critical, a warning and an information finding.
        manager.runExportWarningsAlert(manager.checkExportWarnings(), [](bool) {});
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        QVERIFY(QTest::qWaitForWindowExposed(box));
        QLabel* text = platform::qt::alertLabels(*box).informativeText;
        QVERIFY(text);

        struct Mark {
            QString symbol;
            int hue;
        };
        const Mark marks[] = {{QString::fromUtf8("\U0001F534"), 0},
                              {QString::fromUtf8("\U0001F7E1"), 50},
                              {QString::fromUtf8("\U0001F535"), 210}};
        const QImage shown = text->grab().toImage();
        for (const Mark& mark : marks) {
            QVERIFY(text->text().contains(mark.symbol));
            QVERIFY2(colouredPixels(shown, mark.hue) >= 20, qPrintable(mark.symbol));
        }
        box->reject();
    }

    // The other marks an alert may carry draw in colour as well.
    void alertSymbolsDrawInColour_data() {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<int>("hue");
        QTest::newRow("warning") << QString::fromUtf8("\u26A0\uFE0F") << 45;
        QTest::newRow("failure") << QString::fromUtf8("\u274C") << 0;
        QTest::newRow("success") << QString::fromUtf8("\u2705") << 110;
    }
    void alertSymbolsDrawInColour() {
        QFETCH(QString, symbol);
        QFETCH(int, hue);
        if (!hasColourEmojiFont()) {
            QSKIP("no colour emoji font installed");
        }
        platform::qt::QtDialogs dialogs;
        dialogs.showAlert({platform::AlertStyle::informational,
                           "Export Complete",
                           (symbol + " Font saved, 3 glyphs").toStdString(),
                           {"OK"},
                           std::nullopt},
                          [](int) {});
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        QVERIFY(QTest::qWaitForWindowExposed(box));
        QLabel* text = platform::qt::alertLabels(*box).informativeText;
        QVERIFY(text);
        QVERIFY2(colouredPixels(text->grab().toImage(), hue) >= 20, qPrintable(symbol));
        box->reject();
    }

    // The other marks of the application's messages: warning, failure, success. A text font may
    // draw them in one colour; they are never missing.
    void messageSymbolsDraw_data() {
        QTest::addColumn<QString>("symbol");
        QTest::newRow("warning") << QString::fromUtf8("\u26A0\uFE0F");
        QTest::newRow("failure") << QString::fromUtf8("\u274C");
        QTest::newRow("success") << QString::fromUtf8("\u2705");
    }
    void messageSymbolsDraw() {
        QFETCH(QString, symbol);
        const QFont font = QApplication::font("QMessageBox");
        QCOMPARE(missingGlyphs(symbol, font), QString());
        const QImage image = drawn(symbol, font);
        int inked = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                inked += image.pixel(x, y) != qRgb(255, 255, 255);
            }
        }
        QVERIFY(inked >= 20);
    }
};

QTEST_MAIN(AlertSymbolsTest)
#include "alert_symbols_test.moc"
