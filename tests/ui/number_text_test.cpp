// How the number fields read and show their texts.
#include "Quillmark/ui/number_text.hpp"

#include <QTest>
#include <clocale>
#include <cmath>

using namespace quillmark::ui;

// Tests the text functions directly, with no widget, which is why the file ends in
// QTEST_APPLESS_MAIN.
class NumberTextTest : public QObject {
    Q_OBJECT

  private slots:
    // A text reads as an integer only when all of it is an optional sign followed by ASCII digits
    // within the 64-bit range. For refused rows the value column is 0 and goes unchecked.
    void integerTexts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("reads");
        QTest::addColumn<qlonglong>("value");
        QTest::newRow("plain") << "2048" << true << 2048LL;
        QTest::newRow("minus") << "-200" << true << -200LL;
        QTest::newRow("plus") << "+7" << true << 7LL;
        QTest::newRow("minus alone") << "-" << false << 0LL;
        QTest::newRow("plus alone") << "+" << false << 0LL;
        QTest::newRow("empty") << "" << false << 0LL;
        QTest::newRow("letters after") << "12a" << false << 0LL;
        QTest::newRow("space before") << " 12" << false << 0LL;
        QTest::newRow("decimal") << "12.0" << false << 0LL;
        QTest::newRow("largest") << "9223372036854775807" << true << 9223372036854775807LL;
        // The lowest value comes from INT64_MIN because the literal 9223372036854775808LL does not
        // fit a long long, so it cannot be written negated.
        QTest::newRow("smallest") << "-9223372036854775808" << true
                                  << static_cast<qlonglong>(INT64_MIN);
        // One past either end is refused rather than wrapped or clamped.
        QTest::newRow("one past largest") << "9223372036854775808" << false << 0LL;
        QTest::newRow("one past smallest") << "-9223372036854775809" << false << 0LL;
        // Digits of another script are refused like any other character outside the sign and the
        // ASCII digits.
        QTest::newRow("arabic digits") << QString::fromUtf8("١٢") << false << 0LL;
    }
    void integerTexts() {
        QFETCH(QString, text);
        QFETCH(bool, reads);
        QFETCH(qlonglong, value);
        const auto read = parseInt64Text(text.toStdString());
        QCOMPARE(read.has_value(), reads);
        if (reads) {
            QCOMPARE(static_cast<qlonglong>(*read), value);
        }
    }

    // Decimal texts take the C library's forms, exponent and hexadecimal included, but the whole
    // text must be used up: no surrounding whitespace, no trailing letters and no decimal comma.
    void floatingPointTexts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("reads");
        QTest::addColumn<double>("value");
        QTest::newRow("fraction") << "12.6" << true << 12.6;
        QTest::newRow("exponent") << "1e3" << true << 1000.0;
        QTest::newRow("hexadecimal") << "0x10" << true << 16.0;
        QTest::newRow("negative") << "-200" << true << -200.0;
        QTest::newRow("leading space") << " 5" << false << 0.0;
        QTest::newRow("leading tab") << "\t5" << false << 0.0;
        QTest::newRow("trailing space") << "5 " << false << 0.0;
        QTest::newRow("trailing letters") << "12a" << false << 0.0;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("decimal comma") << "1,5" << false << 0.0;
    }
    void floatingPointTexts() {
        QFETCH(QString, text);
        QFETCH(bool, reads);
        QFETCH(double, value);
        const auto read = parseDecimalText(text.toStdString());
        QCOMPARE(read.has_value(), reads);
        if (reads) {
            // QCOMPARE on doubles is a fuzzy compare, so 12.6 matches whichever nearest double the
            // parser produces.
            QCOMPARE(*read, value);
        }
    }

    void floatingPointTextsIgnoreTheUsersLocale() {
        // A locale with a decimal comma must not change how "1.5" reads.
        const char* previous = std::setlocale(LC_NUMERIC, nullptr);
        // The string setlocale returns may be overwritten by the next call, so it is copied before
        // the locale is switched; a null result falls back to C.
        const std::string saved = previous ? previous : "C";
        if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) {
            QSKIP("no German locale installed");
        }
        const auto read = parseDecimalText("1.5");
        // The locale is restored before any check, because a failing QVERIFY returns from the slot
        // and would leave the German locale in place for later tests.
        std::setlocale(LC_NUMERIC, saved.c_str());
        QVERIFY(read.has_value());
        QCOMPARE(*read, 1.5);
    }

    // Both spellings are accepted and give infinity and NaN rather than a refusal.
    void infinityAndNotANumberReadAsTheCLibraryReadsThem() {
        QVERIFY(std::isinf(*parseDecimalText("inf")));
        QVERIFY(std::isnan(*parseDecimalText("nan")));
    }

    void valuesAreShownWithoutDecimalsHalvesToEven() {
        // 12.5 and 13.5 both sit halfway and go to the even neighbour, 12 and 14; 12.6 is past
        // half and goes to 13.
        QCOMPARE(formatDecimalText(12.5), std::string("12"));
        QCOMPARE(formatDecimalText(13.5), std::string("14"));
        QCOMPARE(formatDecimalText(12.6), std::string("13"));
        QCOMPARE(formatDecimalText(-200), std::string("-200"));
    }
};

QTEST_APPLESS_MAIN(NumberTextTest)
#include "number_text_test.moc"
