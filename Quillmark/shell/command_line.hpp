// The program's command line: the one project to open, or the help, the version and a line that
// does not read, which are answered on the terminal and end the program.
#pragma once

#include <QCommandLineParser>
#include <QString>
#include <string>
#include <vector>

namespace quillmark::shell {

class CommandLine {
  public:
    enum class Request { start, help, version, mistake };

    // Reads the arguments as the system gives them, the program's name first. A project's path
    // is taken against the working directory, a file URL names its local file; a URL of another
    // host or scheme is a mistake.
    explicit CommandLine(const std::vector<std::string>& arguments);

    Request request() const { return request_; }
    // The absolute path of the project to open, the system's bytes as given; empty when none was.
    const std::string& projectPath() const { return projectPath_; }

    // Prints the help or the version to standard output (status 0), or what is wrong and the
    // usage to standard error (status 2); returns the status to exit with. The usage names the
    // program as the running application's arguments do.
    int answer() const;

  private:
    QCommandLineParser parser_;
    Request request_ = Request::start;
    QString programName_;
    QString mistake_;
    std::string projectPath_;
};

}  // namespace quillmark::shell
