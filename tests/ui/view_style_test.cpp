// The views' shared styles: a monospaced font that really has one advance, whatever the desktop
// names as its fixed font.
#include "Quillmark/ui/view_style.hpp"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QTest>
#include <algorithm>

using namespace quillmark::ui;

namespace {

// Whether every character of a sample wider than the one the code checks takes one advance.
bool drawsInOneAdvance(const QFont& font) {
    const QFontMetricsF metrics(font);
    const QString sample = QStringLiteral("iW0.m|_lMw");
    for (const QChar character : sample) {
        if (qAbs(metrics.horizontalAdvance(character) - metrics.horizontalAdvance('i')) > 0.01) {
            return false;
        }
    }
    return true;
}

}  // namespace

class ViewStyleTest : public QObject {
    Q_OBJECT

  private slots:
    // A desktop whose fixed font is proportional gets an installed monospaced family instead.
    void aProportionalFixedFontFallsBackToAMonospacedFamily() {
        QFont proportional = QApplication::font();
        proportional.setPointSizeF(11.5);
        if (drawsInOneAdvance(proportional)) {
            QSKIP("the desktop's text font has one advance");
        }
        const QStringList families = QFontDatabase::families(QFontDatabase::Latin);
        if (std::none_of(families.begin(), families.end(), [](const QString& family) {
                return QFontDatabase::isFixedPitch(family) && drawsInOneAdvance(QFont(family));
            })) {
            QSKIP("no monospaced family installed");
        }
        const QFont chosen = style::monospacedFont(proportional);
        QVERIFY2(drawsInOneAdvance(chosen), qPrintable(QFontInfo(chosen).family()));
        QCOMPARE(chosen.pointSizeF(), 11.5);
    }
};

QTEST_MAIN(ViewStyleTest)
#include "view_style_test.moc"
