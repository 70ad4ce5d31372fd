// Where the export dialog starts after each way of opening something, with the real file dialogs:
// in the folder of the file last opened or chosen, whichever way it came (Open Project..., Open
// Recent, a drop of SVG files); the sample, among the program's own files, moves nothing; and
// with nothing yet, the home folder, never the process's working folder.
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <functional>

#include "Quillmark/platform/qt/qt_dialogs.hpp"
#include "app_harness.hpp"

using namespace quillmark;
namespace fs = std::filesystem;

namespace {

QFileDialog* shownDialog(const char* objectName) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String(objectName) && widget->isVisible()) {
            if (auto* dialog = qobject_cast<QFileDialog*>(widget)) return dialog;
        }
    }
    return nullptr;
}

// The controller with the dialogs the program shows, on the Qt queues.
struct RealDialogsHarness {
    platform::qt::QtMainQueue mainQueue;
    platform::qt::QtBackgroundExecutor background;
    platform::qt::QtDialogs dialogs;
    platform::MemorySettingsStore settings;
    core::RecentProjectsManager recent{settings};
    exporting::FontGenerator generator{mainQueue, background, testing::developmentGenerator()};
    core::ProjectManager manager{{.mainQueue = mainQueue,
                                  .dialogs = dialogs,
                                  .recentProjects = recent,
                                  .fontGenerator = generator,
                                  .background = background,
                                  .resources = testing::sourceResources(),
                                  .log = [](const std::string&) {}}};
    core::SVGDropDelegate drop{{.projectManager = manager,
                                .mainQueue = mainQueue,
                                .background = background,
                                .log = [](const std::string&) {}}};
};

// What a test row does before the export dialog is asked for.
using Steps = std::function<void(RealDialogsHarness&)>;

}  // namespace

Q_DECLARE_METATYPE(Steps)

class PanelFolderTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QByteArray home_;

    QString path(const QString& name) const { return dir_.filePath(name); }

    // Opens the project file through the open dialog, typed whole as a user may.
    static void openThroughTheDialog(RealDialogsHarness& h, const QString& file) {
        h.manager.openProject();
        QFileDialog* dialog = shownDialog("quillmarkOpenPanel");
        QVERIFY(dialog != nullptr);
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(file);
        QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open),
                          Qt::LeftButton);
        QTRY_VERIFY(h.manager.currentProjectURL().has_value());
    }

    // Drops the drawing "Dropped.svg" and waits for its glyph.
    static void dropSvg(RealDialogsHarness& h, const QString& file) {
        QVERIFY(h.drop.performDrop({{true, fs::path(file.toStdString())}}));
        const auto& glyphs = h.manager.currentProject().glyphs;
        QTRY_VERIFY(std::any_of(glyphs.begin(), glyphs.end(),
                                [](const core::Glyph& glyph) { return glyph.name == "Dropped"; }));
    }

  private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        for (const char* folder : {"home", "projects", "drawings"}) {
            QVERIFY(QDir().mkpath(path(QString::fromLatin1(folder))));
        }
        QVERIFY(QFile::copy(QStringLiteral(QUILLMARK_SOURCE_RESOURCES "/Sample.fontproj"),
                            path(QStringLiteral("projects/Serif.fontproj"))));
        QVERIFY(QFile::copy(QStringLiteral(SHELL_FIXTURES "/A.svg"),
                            path(QStringLiteral("drawings/Dropped.svg"))));
        home_ = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(path(QStringLiteral("home"))));
        QVERIFY(QDir::currentPath() != QDir::homePath());
    }
    void cleanupTestCase() { qputenv("HOME", home_); }

    void exportDialogStartsWhereTheLastOpenCameFrom_data() {
        QTest::addColumn<Steps>("steps");
        QTest::addColumn<QString>("folder");
        const QString project = path(QStringLiteral("projects/Serif.fontproj"));
        const QString projects = path(QStringLiteral("projects"));
        const QString drawing = path(QStringLiteral("drawings/Dropped.svg"));
        QTest::newRow("Open Recent") << Steps([=](RealDialogsHarness& h) {
            h.manager.openRecentProject(project.toStdString());
        }) << projects;
        QTest::newRow("Open Sample first")
            << Steps([](RealDialogsHarness& h) { h.manager.openSampleProject(); })
            << path(QStringLiteral("home"));
        QTest::newRow("Open Sample after Open Recent") << Steps([=](RealDialogsHarness& h) {
            h.manager.openRecentProject(project.toStdString());
            h.manager.openSampleProject();
        }) << projects;
        QTest::newRow("drop") << Steps([=](RealDialogsHarness& h) { dropSvg(h, drawing); })
                              << path(QStringLiteral("drawings"));
        QTest::newRow("drop after Open Recent") << Steps([=](RealDialogsHarness& h) {
            h.manager.openRecentProject(project.toStdString());
            dropSvg(h, drawing);
        }) << path(QStringLiteral("drawings"));
        // Last: the dialog's own memory of where it was answered must not make the rows above
        // pass.
        QTest::newRow("Open Project...")
            << Steps([=](RealDialogsHarness& h) { openThroughTheDialog(h, project); }) << projects;
    }
    void exportDialogStartsWhereTheLastOpenCameFrom() {
        QFETCH(Steps, steps);
        QFETCH(QString, folder);
        RealDialogsHarness h;
        steps(h);
        if (QTest::currentTestFailed()) return;
        QVERIFY(!h.manager.currentProject().glyphs.empty());

        h.manager.showExportPanel();
        QFileDialog* dialog = shownDialog("quillmarkSavePanel");
        QVERIFY(dialog != nullptr);
        const QString shown = dialog->directory().absolutePath();
        dialog->reject();
        QTRY_VERIFY(!h.manager.currentExportPanel().has_value());
        QCOMPARE(shown, folder);
    }
};

QTEST_MAIN(PanelFolderTest)
#include "panel_folder_test.moc"
