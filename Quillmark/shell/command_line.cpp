#include "Quillmark/shell/command_line.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace quillmark::shell {

namespace {

const QString helpName = QStringLiteral("help");

void print(std::FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
}

}  // namespace

CommandLine::CommandLine(const QStringList& arguments) {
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
    programName_ = arguments.isEmpty() ? QStringLiteral("quillmark")
                                       : QFileInfo(arguments.constFirst()).fileName();

    if (!parser_.parse(arguments)) {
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
    if (!projects.isEmpty()) {
        projectPath_ = QDir::current().absoluteFilePath(projects.constFirst());
    }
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
    return 0;
}

}  // namespace quillmark::shell
