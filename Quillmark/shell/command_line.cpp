/*
 * Reads the program's arguments into one of four requests: start, with or without a project path,
 * help, version, or a mistake with its message. The constructor does all the parsing and stops at
 * the first request it settles. answer later prints what that request needs, using the help text
 * of the parser kept in the object, and returns the exit status.
 */
#include "Quillmark/shell/command_line.hpp"

#include <unistd.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "Quillmark/shell/project_argument.hpp"

namespace quillmark::shell {

namespace {

// The long name of the help option, added by hand with its own description and checked after
// parsing.
const QString helpName = QStringLiteral("help");

void print(std::FILE* stream, const QString& text) {
    // Converts to the local 8-bit encoding before writing to the stream.
    std::fputs(text.toLocal8Bit().constData(), stream);
}

// The arguments as the parser reads them: a name that is not UTF-8 shows replacement characters.
QStringList textsOf(const std::vector<std::string>& arguments) {
    QStringList texts;
    for (const std::string& argument : arguments) texts.push_back(QString::fromStdString(argument));
    return texts;
}

std::string workingDirectory() {
    std::error_code error;
    // On failure the error code is set and an empty path results, so this returns an empty string
    // rather than throwing.
    return std::filesystem::current_path(error).string();
}

std::string hostName() {
    std::array<char, 256> name{};
    // Passes one byte less than the zero-filled buffer, so the name stays terminated even if it is
    // cut short; failure gives an empty string.
    return gethostname(name.data(), name.size() - 1) == 0 ? std::string(name.data())
                                                          : std::string();
}

}  // namespace

CommandLine::CommandLine(const std::vector<std::string>& arguments) {
    parser_.setApplicationDescription(QCoreApplication::translate(
        "CommandLine", "Turn SVG drawings into OpenType, TrueType, WOFF and WOFF2 fonts."));
    parser_.addOption(
        QCommandLineOption({QStringLiteral("h"), helpName},
                           QCoreApplication::translate("CommandLine", "Displays this help.")));
    parser_.addVersionOption();
    parser_.addPositionalArgument(
        QStringLiteral("project"),
        QCoreApplication::translate("CommandLine", "A font project (.fontproj) to open."),
        QStringLiteral("[project]"));
    const QStringList texts = textsOf(arguments);
    programName_ =
        texts.isEmpty() ? QStringLiteral("quillmark") : QFileInfo(texts.constFirst()).fileName();

    // A parse failure, such as an unknown option, stops here with the parser's own message; help
    // is then checked before version.
    if (!parser_.parse(texts)) {
        request_ = Request::mistake;
        mistake_ = parser_.errorText();
        return;
    }
    if (parser_.isSet(helpName)) {
        request_ = Request::help;
        return;
    }
    if (parser_.isSet(QStringLiteral("version"))) {
        request_ = Request::version;
        return;
    }
    const QStringList projects = parser_.positionalArguments();
    if (projects.size() > 1) {
        request_ = Request::mistake;
        mistake_ = QCoreApplication::translate("CommandLine", "Give one project at a time.");
        return;
    }
    // No project means a plain start.
    if (projects.isEmpty()) return;
    // The one argument that reads as the project: options are ASCII, so a name that is not UTF-8
    // can be no other argument.
    const auto given =
        std::find_if(arguments.rbegin(), arguments.rend() - 1, [&](const std::string& argument) {
            return QString::fromStdString(argument) == projects.constFirst();
        });
    const std::string bytes =
        given != arguments.rend() - 1 ? *given : projects.constFirst().toStdString();
    const ProjectArgument project = readProjectArgument(bytes, workingDirectory(), hostName());
    // An empty path means readProjectArgument refused the argument, and its refusal becomes the
    // message.
    if (project.path.empty()) {
        request_ = Request::mistake;
        mistake_ = QString::fromStdString(project.refusal);
        return;
    }
    projectPath_ = project.path;
}

int CommandLine::answer() const {
    switch (request_) {
        case Request::help:
            print(stdout, parser_.helpText());
            return 0;
        case Request::version:
            print(stdout, QCoreApplication::applicationName() + QLatin1Char(' ') +
                              QCoreApplication::applicationVersion() + QLatin1Char('\n'));
            return 0;
        case Request::mistake:
            print(stderr, programName_ + QStringLiteral(": ") + mistake_ + QStringLiteral("\n\n") +
                              parser_.helpText());
            return 2;
        case Request::start:
            break;
    }
    // A start prints nothing and exits with 0.
    return 0;
}

}  // namespace quillmark::shell
