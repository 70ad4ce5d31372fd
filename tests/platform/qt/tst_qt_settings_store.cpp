/*
 * Checks the Qt-backed settings store against a private QSettings location: values written by one
 * store are read back by a fresh one, and values stored in other shapes are reported as a wrong
 * type or as nothing. initTestCase must run first, because it points native user-scope settings at
 * a temporary directory so the tests never touch real preferences. Most tests build a new
 * QtSettingsStore for each call, so a value passes only if it went through the settings backend
 * rather than staying inside one object.
 */
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "Quillmark/platform/qt/qt_settings_store.hpp"

using quillmark::platform::ByteArray;
using quillmark::platform::ByteArrayListRead;
using quillmark::platform::recentProjectsSettingsKey;
using quillmark::platform::qt::QtSettingsStore;
using Status = ByteArrayListRead::Status;

class TestQtSettingsStore : public QObject {
    Q_OBJECT

  private:
    // Holds the redirected settings files; QTemporaryDir deletes it when the test object is
    // destroyed, after every test has run.
    QTemporaryDir dir_;

  private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        // setPath does not affect QSettings objects that already exist, so this runs before any
        // test builds one.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
    }

    void listsSurviveARestart_data() {
        QTest::addColumn<int>("count");
        QTest::newRow("empty") << 0;
        QTest::newRow("one") << 1;
        QTest::newRow("several") << 4;
    }

    void listsSurviveARestart() {
        QFETCH(int, count);
        // The entries after the first go beyond plain path text; the second is built with an
        // explicit length of 15 so its embedded NUL and the bytes after it are kept, and each
        // entry must come back byte for byte.
        const std::vector<ByteArray> all{
            "/home/user/My Font.fontproj",
            std::string("\0,\xff\n\"@Invalid()", 15),
            "@ByteArray(x)",
            "/tmp/\xc3\xa9, comma.fontproj",
        };
        // Takes the first count entries, so the rows cover an empty list, one entry and all four.
        std::vector<ByteArray> values(all.begin(), all.begin() + count);
        QtSettingsStore().setByteArrayList(recentProjectsSettingsKey, values);

        ByteArrayListRead read = QtSettingsStore().byteArrayList(recentProjectsSettingsKey);
        // An empty list must still read as found, which tells a stored empty list apart from a
        // missing key.
        QCOMPARE(read.status, Status::found);
        QCOMPARE(read.values, values);
    }

    void storesUnderTheApplicationsOwnFile() {
        QtSettingsStore().setByteArrayList(recentProjectsSettingsKey, {"/a.fontproj"});
        // Opens the settings under the organization and application names the store is expected to
        // use; the file-name check confirms they landed in the redirected directory.
        QSettings direct(QStringLiteral("Quillmark"), QStringLiteral("Quillmark"));
        QVERIFY(direct.fileName().startsWith(dir_.path()));
        QVariant value = direct.value(QString::fromLatin1(recentProjectsSettingsKey));
        // The stored value must be a variant list whose items convert to byte arrays, the same
        // shape otherShapesAreWrongType writes by hand.
        QCOMPARE(value.typeId(), int(QMetaType::QVariantList));
        QCOMPARE(value.toList().value(0).toByteArray(), QByteArray("/a.fontproj"));
    }

    void otherShapesAreWrongType() {
        // This literal must equal recentProjectsSettingsKey, since the writes below go through
        // QSettings directly while the reads go through the store.
        const QString key = QStringLiteral("com.quillmark.recentProjects");
        {
            // Each QSettings lives in its own block so it is destroyed, and its changes written
            // out, before the store reads.
            QSettings direct(QStringLiteral("Quillmark"), QStringLiteral("Quillmark"));
            // One text item among byte arrays makes the whole list a wrong type, not a partly read
            // list.
            direct.setValue(key, QVariantList{QByteArray("/a"), QStringLiteral("text")});
        }
        QCOMPARE(QtSettingsStore().byteArrayList(recentProjectsSettingsKey).status,
                 Status::wrongType);
        {
            QSettings direct(QStringLiteral("Quillmark"), QStringLiteral("Quillmark"));
            // A plain string, not a list at all, is also a wrong type rather than absent.
            direct.setValue(key, QStringLiteral("just text"));
        }
        QCOMPARE(QtSettingsStore().byteArrayList(recentProjectsSettingsKey).status,
                 Status::wrongType);
    }

    void singleValuesSurviveARestartAndOtherShapesReadAsNothing() {
        const std::string bytesKey = "com.quillmark.windowGeometry";
        const std::string numberKey = "com.quillmark.glyphColumnWidth";
        // Built with an explicit length of 17, so the embedded NUL and every byte after it must
        // survive the round trip.
        const ByteArray frame("\x01\xd9\xd0\xcb\0\x03@ByteArray(", 17);
        QtSettingsStore().setByteArray(bytesKey, frame);
        QtSettingsStore().setInteger(numberKey, 640);
        QCOMPARE(QtSettingsStore().byteArray(bytesKey), std::optional<ByteArray>(frame));
        QCOMPARE(QtSettingsStore().integer(numberKey), std::optional<std::int64_t>(640));

        QVERIFY(!QtSettingsStore().byteArray("com.quillmark.absent"));
        QVERIFY(!QtSettingsStore().integer("com.quillmark.absent"));
        // A key holding bytes is not converted; reading it as an integer gives nothing.
        QVERIFY(!QtSettingsStore().integer(bytesKey));
        // A list holding one numeric-looking entry must read neither as the integer 600 nor as a
        // single byte array.
        QtSettingsStore().setByteArrayList(numberKey, {"600"});
        QVERIFY(!QtSettingsStore().integer(numberKey));
        QVERIFY(!QtSettingsStore().byteArray(numberKey));
        {
            QSettings direct(QStringLiteral("Quillmark"), QStringLiteral("Quillmark"));
            // Text that does not parse as a number also reads as no integer.
            direct.setValue(QString::fromStdString(numberKey), QStringLiteral("wide"));
        }
        QVERIFY(!QtSettingsStore().integer(numberKey));
    }

    void removeLeavesNothing() {
        QtSettingsStore store;
        store.setByteArrayList(recentProjectsSettingsKey, {"/a"});
        store.remove(recentProjectsSettingsKey);
        // A removed key reads as absent, not as found with no values, unlike the empty-list row
        // above.
        QCOMPARE(QtSettingsStore().byteArrayList(recentProjectsSettingsKey).status, Status::absent);
    }
};

QTEST_GUILESS_MAIN(TestQtSettingsStore)
#include "tst_qt_settings_store.moc"
