// The export-warnings alert as the desktop draws it (run on an X display): its severity marks
// come from a font that has them and draw in colour, and the other symbols the application
// writes are drawn too, never as the empty box of a missing glyph.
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
#include "Quillmark/platform/memory_settings_store.hpp"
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
        platform::qt::QtMainQueue mainQueue;
        platform::qt::QtDialogs dialogs;
        platform::MemorySettingsStore settings;
        core::RecentProjectsManager recent(settings);
        testing::UnusedGenerator generator;
        core::ProjectManager manager({.mainQueue = mainQueue,
                                      .dialogs = dialogs,
                                      .recentProjects = recent,
                                      .fontGenerator = generator,
                                      .log = [](const std::string&) {}});
        // An empty project has a critical, a warning and an information finding.
        manager.runExportWarningsAlert(manager.checkExportWarnings(), [](bool) {});
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        QVERIFY(QTest::qWaitForWindowExposed(box));
        auto* text = box->findChild<QLabel*>("qt_msgbox_informativelabel");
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
            QCOMPARE(missingGlyphs(mark.symbol, text->font()), QString());
            QVERIFY2(colouredPixels(shown, mark.hue) >= 20, qPrintable(mark.symbol));
        }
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
