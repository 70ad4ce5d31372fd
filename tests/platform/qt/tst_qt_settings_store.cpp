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
    QTemporaryDir dir_;

  private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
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
        const std::vector<ByteArray> all{
            "/home/user/My Font.fontproj",
            std::string("\0,\xff\n\"@Invalid()", 15),
            "@ByteArray(x)",
            "/tmp/\xc3\xa9, comma.fontproj",
        };
        std::vector<ByteArray> values(all.begin(), all.begin() + count);
        QtSettingsStore().setByteArrayList(recentProjectsSettingsKey, values);

        ByteArrayListRead read = QtSettingsStore().byteArrayList(recentProjectsSettingsKey);
        QCOMPARE(read.status, Status::found);
        QCOMPARE(read.values, values);
    }

    void storesUnderTheApplicationsOwnFile() {
        QtSettingsStore().setByteArrayList(recentProjectsSettingsKey, {"/a.fontproj"});
        QSettings direct(QStringLiteral("Quillmark"), QStringLiteral("Quillmark"));
        QVERIFY(direct.fileName().startsWith(dir_.path()));
        QVariant value = direct.value(QString::fromLatin1(recentProjectsSettingsKey));
        QCOMPARE(value.typeId(), int(QMetaType::QVariantList));
        QCOMPARE(value.toList().value(0).toByteArray(), QByteArray("/a.fontproj"));
    }

    void otherShapesAreWrongType() {
        const QString key = QStringLiteral("com.quillmark.recentProjects");
        {
            QSettings direct(QStringLiteral("Quillmark"), QStringLiteral("Quillmark"));
            direct.setValue(key, QVariantList{QByteArray("/a"), QStringLiteral("text")});
        }
        QCOMPARE(QtSettingsStore().byteArrayList(recentProjectsSettingsKey).status,
                 Status::wrongType);
        {
            QSettings direct(QStringLiteral("Quillmark"), QStringLiteral("Quillmark"));
            direct.setValue(key, QStringLiteral("just text"));
        }
        QCOMPARE(QtSettingsStore().byteArrayList(recentProjectsSettingsKey).status,
                 Status::wrongType);
    }

    void removeLeavesNothing() {
        QtSettingsStore store;
        store.setByteArrayList(recentProjectsSettingsKey, {"/a"});
        store.remove(recentProjectsSettingsKey);
        QCOMPARE(QtSettingsStore().byteArrayList(recentProjectsSettingsKey).status, Status::absent);
    }
};

QTEST_GUILESS_MAIN(TestQtSettingsStore)
#include "tst_qt_settings_store.moc"
