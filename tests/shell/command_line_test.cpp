// The command line's project: a name is the system's bytes from the line to the file, whatever
// its encoding; a file URL names its local file; a URL of another host or scheme is refused, as
// are the toolkit's own options left to it.
#include "Quillmark/shell/command_line.hpp"

#include <QTest>
#include <string>
#include <vector>

#include "Quillmark/shell/project_argument.hpp"
#include "Quillmark/shell/toolkit_options.hpp"

using namespace quillmark::shell;

// Registers std::string as a test-data type, so the rows below can carry arguments and expected
// paths as raw bytes rather than as QString text.
Q_DECLARE_METATYPE(std::string)

class CommandLineTest : public QObject {
    Q_OBJECT

  private slots:
    // Each row gives an argument, the path it should resolve to and, for a refused argument, the
    // phrase that follows the quoted argument; the test reads every row with "/w" as the working
    // folder and "here.example" as this machine's host.
    void readsAPathOrALocalFileURL_data() {
        QTest::addColumn<std::string>("argument");
        QTest::addColumn<std::string>("path");  // empty: refused
        QTest::addColumn<QString>("refusal");
        const std::string latin = "Caf\xE9.fontproj";  // Latin-1, not UTF-8
        // A relative name is joined onto the working folder: "a/b.fontproj" becomes
        // "/w/a/b.fontproj".
        QTest::newRow("relative") << std::string("a/b.fontproj") << std::string("/w/a/b.fontproj")
                                  << QString();
        QTest::newRow("relative, not UTF-8") << latin << "/w/" + latin << QString();
        QTest::newRow("absolute, not UTF-8") << "/p/" + latin << "/p/" + latin << QString();
        // A colon alone does not make a URL scheme, so "x:y" is still a relative name.
        QTest::newRow("a colon in a name")
            << std::string("x:y") << std::string("/w/x:y") << QString();
        QTest::newRow("file:///") << std::string("file:///p/My%20Font.fontproj")
                                  << std::string("/p/My Font.fontproj") << QString();
        // The host is matched without regard to case, so LOCALHOST counts as local.
        QTest::newRow("file://localhost/") << std::string("file://LOCALHOST/p/a.fontproj")
                                           << std::string("/p/a.fontproj") << QString();
        // This is the host name the test passes in, so it is treated as local like localhost.
        QTest::newRow("file://this-host/") << std::string("file://here.example/p/a.fontproj")
                                           << std::string("/p/a.fontproj") << QString();
        // The scheme is matched without regard to case, and a single slash after it is accepted.
        QTest::newRow("file:/") << std::string("FILE:/p/a.fontproj") << std::string("/p/a.fontproj")
                                << QString();
        // An escape decodes to one raw byte: %E9 gives the same Latin-1 byte as the name above,
        // not a UTF-8 encoded character.
        QTest::newRow("escapes give bytes")
            << std::string("file:///p/Caf%E9.fontproj") << "/p/" + latin << QString();
        // Upper and lower case hex digits both decode.
        QTest::newRow("escapes give UTF-8 bytes")
            << std::string("file:///p/%C3%A9%c3%a9") << std::string("/p/\xC3\xA9\xC3\xA9")
            << QString();
        QTest::newRow("raw bytes in a URL") << "file:///p/" + latin << "/p/" + latin << QString();
        const QString notLocal = QStringLiteral("is not a local file.");
        const QString notURL = QStringLiteral("is not a file's URL.");
        QTest::newRow("another host")
            << std::string("file://elsewhere/p/a.fontproj") << std::string() << notLocal;
        QTest::newRow("http") << std::string("http://here.example/a.fontproj") << std::string()
                              << notLocal;
        QTest::newRow("sftp") << std::string("sftp://localhost/a.fontproj") << std::string()
                              << notLocal;
        // An escape with one digit or with non-hex digits makes the whole argument not a URL.
        QTest::newRow("a broken escape") << std::string("file:///p/a%2") << std::string() << notURL;
        QTest::newRow("a bad escape") << std::string("file:///p/a%zz") << std::string() << notURL;
        // Escapes that decode to NUL or to a slash are refused rather than placed in the path.
        QTest::newRow("an escaped NUL")
            << std::string("file:///p/a%00b") << std::string() << notURL;
        QTest::newRow("an escaped slash")
            << std::string("file:///p/a%2Fb") << std::string() << notURL;
        QTest::newRow("a fragment") << std::string("file:///p/a#b") << std::string() << notURL;
        QTest::newRow("a query") << std::string("file:///p/a?b") << std::string() << notURL;
        // A host with no path after it names no file.
        QTest::newRow("no path") << std::string("file://localhost") << std::string() << notURL;
    }
    void readsAPathOrALocalFileURL() {
        QFETCH(std::string, argument);
        QFETCH(std::string, path);
        QFETCH(QString, refusal);
        const ProjectArgument read = readProjectArgument(argument, "/w", "here.example");
        QCOMPARE(read.path, path);
        // An empty refusal column means the argument must be accepted with no message.
        if (refusal.isEmpty()) {
            QVERIFY(read.refusal.empty());
        } else {
            QCOMPARE(QString::fromStdString(read.refusal),
                     "'" + QString::fromStdString(argument) + "' " + refusal);
        }
    }

    // The project's bytes come from the argument, never through text; the mistake shows the
    // name with replacement characters.
    void keepsTheProjectsBytes() {
        const std::string latin = "/p/Caf\xE9\xFF.fontproj";
        // With "--" before it, the name is taken as the project, and its bytes come back exactly,
        // including those that are not UTF-8.
        const CommandLine line({"quillmark", "--", latin});
        QCOMPARE(line.request(), CommandLine::Request::start);
        QCOMPARE(line.projectPath(), latin);
        // Two project names are a mistake rather than a start.
        const CommandLine two({"quillmark", latin, "/p/Caf\xE9\xFE.fontproj"});
        QCOMPARE(two.request(), CommandLine::Request::mistake);
        // A URL naming another host is a mistake and leaves no project path.
        const CommandLine remote({"quillmark", "sftp://host/Caf\xE9.fontproj"});
        QCOMPARE(remote.request(), CommandLine::Request::mistake);
        QVERIFY(remote.projectPath().empty());
    }

    void leavesTheToolkitsOptionsToIt() {
        using Line = std::vector<std::string>;
        // The toolkit's options are removed with their values, whether written with one dash, two
        // dashes or "=value".
        QCOMPARE(withoutToolkitOptions({"quillmark", "-platform", "xcb", "--style", "Fusion",
                                        "-stylesheet=a.qss", "-reverse", "a.fontproj"}),
                 (Line{"quillmark", "a.fontproj"}));
        // A program's own option, an unknown one and everything after "--" stay.
        QCOMPARE(withoutToolkitOptions({"quillmark", "--help", "--bogus", "--", "-style", "x"}),
                 (Line{"quillmark", "--help", "--bogus", "--", "-style", "x"}));
        // Once "-style Fusion" is stripped, the unknown "--bogus" remains and is still reported as
        // a mistake.
        const CommandLine bogus(
            withoutToolkitOptions({"quillmark", "-style", "Fusion", "--bogus"}));
        QCOMPARE(bogus.request(), CommandLine::Request::mistake);
    }
};

// These tests read only strings, so no GUI application is created.
QTEST_GUILESS_MAIN(CommandLineTest)
#include "command_line_test.moc"
