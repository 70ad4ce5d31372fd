#pragma once

#include <string>
#include <variant>
#include <vector>

#include "Quillmark/platform/byte_array.hpp"

namespace quillmark::platform {

// How a child that was started ended, with everything it wrote.
struct ChildProcessResult {
    enum class Termination { exited, signaled };
    Termination termination = Termination::exited;
    int status = 0;  // the exit status, or the number of the signal that ended the child
    ByteArray standardOutput;
    ByteArray standardError;
};

// The child could not be started (missing file, no execute permission, no resources).
struct ChildProcessError {
    int errorNumber = 0;
    std::string message;  // the system's text for errorNumber, e.g. "No such file or directory"
};

using ChildProcessOutcome = std::variant<ChildProcessResult, ChildProcessError>;

// Runs programs as child processes without a shell. Safe to call from any thread.
class ChildProcess {
  public:
    // Starts executable (a path, not looked up in PATH) with arguments (not including argv[0]),
    // inheriting standard input, environment and working directory, and no other descriptor.
    // Reads standard output and standard error together while the child runs, so output of any
    // size on either never stalls it, and waits for the child to end; no time limit.
    static ChildProcessOutcome run(const std::string& executable,
                                   const std::vector<std::string>& arguments);
};

}  // namespace quillmark::platform
