/*
 * Checks ChildProcess::run, which starts a program with its arguments directly. It returns either
 * a result or an error. The result holds both output streams, whether the child exited or was
 * signalled, and the status. The error holds errno and a message. runShell passes scripts to
 * /bin/sh, and the tests cover large outputs, signals, verbatim arguments, what the child
 * inherits, failed starts, interrupting signals and use from several threads.
 */
#include "Quillmark/platform/child_process.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace quillmark::platform {
namespace {

// With sh -c, the word after the script becomes $0, so extra arguments are $1 onward. A failed
// start is recorded and an empty result returned, so the test keeps running.
ChildProcessResult runShell(const std::string& script, std::vector<std::string> extra = {}) {
    std::vector<std::string> arguments{"-c", script, "sh"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    ChildProcessOutcome outcome = ChildProcess::run("/bin/sh", arguments);
    if (auto* error = std::get_if<ChildProcessError>(&outcome)) {
        ADD_FAILURE() << "could not start /bin/sh: " << error->message;
        return {};
    }
    return std::get<ChildProcessResult>(outcome);
}

TEST(ChildProcess, CapturesBothStreamsAndTheExitStatus) {
    ChildProcessResult result = runShell("printf out; printf err >&2; exit 3");
    EXPECT_EQ(result.termination, ChildProcessResult::Termination::exited);
    EXPECT_EQ(result.status, 3);
    EXPECT_EQ(result.standardOutput, "out");
    EXPECT_EQ(result.standardError, "err");

    result = runShell("true");
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(result.standardOutput.empty());
    EXPECT_TRUE(result.standardError.empty());
}

TEST(ChildProcess, MegabytesOnEitherStreamNeverStall) {
    // Interleaved chunks far larger than a pipe buffer on both streams, then a lot on stderr
    // alone: a reader that drains one stream at a time would deadlock here.
    ChildProcessResult result = runShell(
        "i=0; while [ $i -lt 40 ]; do head -c 100000 /dev/zero; head -c 100000 /dev/zero >&2;"
        " i=$((i+1)); done; head -c 3000000 /dev/zero >&2");
    // Standard output gets 40 chunks of 100000 bytes, 4000000 in all; standard error gets the same
    // plus 3000000 more, 7000000.
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.standardOutput.size(), 4000000u);
    EXPECT_EQ(result.standardError.size(), 7000000u);
}

TEST(ChildProcess, ReportsTheSignalThatEndedTheChild) {
    // kill -9 $$ ends the shell itself, so the status holds the signal number and the stderr
    // written before it is kept.
    ChildProcessResult result = runShell("printf partial >&2; kill -9 $$");
    EXPECT_EQ(result.termination, ChildProcessResult::Termination::signaled);
    EXPECT_EQ(result.status, 9);
    EXPECT_EQ(result.standardError, "partial");
}

TEST(ChildProcess, ArgumentsReachTheChildVerbatimWithoutAShell) {
    std::vector<std::string> tricky{"a b", "$HOME", "; rm -rf /", "'\"", "", "*"};
    // printf repeats its format for each argument, so every argument comes back in brackets, the
    // empty one as [].
    ChildProcessOutcome outcome = ChildProcess::run("/usr/bin/printf", [&] {
        std::vector<std::string> args{"[%s]"};
        args.insert(args.end(), tricky.begin(), tricky.end());
        return args;
    }());
    ASSERT_TRUE(std::holds_alternative<ChildProcessResult>(outcome));
    EXPECT_EQ(std::get<ChildProcessResult>(outcome).standardOutput,
              "[a b][$HOME][; rm -rf /]['\"][][*]");
}

TEST(ChildProcess, InheritsEnvironmentDirectoryAndStandardInputButNoOtherDescriptor) {
    ::setenv("QUILLMARK_CHILD_TEST", "inherited value", 1);
    int leaked = ::open("/dev/null", O_RDONLY);  // without close-on-exec
    ASSERT_GE(leaked, 0);
    char cwd[4096];
    ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
    std::error_code error;
    std::string stdinTarget = std::filesystem::read_symlink("/proc/self/fd/0", error).string();

    // The child prints every check into one string. pwd -P resolves links, so the expected
    // directory is canonicalised too. The leaked descriptor's number is passed as $1 so the child
    // can look for it in its own /proc entry.
    ChildProcessResult result = runShell(
        "printf '%s|%s|%s|' \"$QUILLMARK_CHILD_TEST\" \"$(pwd -P)\" \"$(readlink /proc/$$/fd/0)\";"
        " if [ -e /proc/$$/fd/$1 ]; then printf open; else printf closed; fi",
        {std::to_string(leaked)});
    ::close(leaked);
    ::unsetenv("QUILLMARK_CHILD_TEST");

    std::string expectedCwd = std::filesystem::canonical(cwd).string();
    EXPECT_EQ(result.standardOutput,
              "inherited value|" + expectedCwd + "|" + stdinTarget + "|closed");
}

TEST(ChildProcess, FailureToStartIsAnErrorValue) {
    auto dir =
        std::filesystem::temp_directory_path() / ("quillmark-child-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto notExecutable = dir / "inkpress";
    std::ofstream(notExecutable) << "#!/bin/sh\nexit 0\n";
    ::chmod(notExecutable.c_str(), 0644);

    struct Case {
        std::string path;
        int errorNumber;
    };
    // With no execute bits the file exists but cannot run, which gives EACCES; the empty path
    // gives ENOENT.
    for (const Case& c : {Case{(dir / "missing").string(), ENOENT},
                          Case{notExecutable.string(), EACCES}, Case{"", ENOENT}}) {
        ChildProcessOutcome outcome = ChildProcess::run(c.path, {"in.json", "out.otf"});
        ASSERT_TRUE(std::holds_alternative<ChildProcessError>(outcome)) << c.path;
        const auto& error = std::get<ChildProcessError>(outcome);
        EXPECT_EQ(error.errorNumber, c.errorNumber) << c.path;
        EXPECT_FALSE(error.message.empty());
    }
    EXPECT_EQ(
        std::get<ChildProcessError>(ChildProcess::run((dir / "missing").string(), {})).message,
        "No such file or directory");
    // Failed starts leave no zombie child behind.
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    // ECHILD from waitpid means this process has no child left at all, waited for or not.
    EXPECT_EQ(errno, ECHILD);
    std::filesystem::remove_all(dir);
}

void ignoreAlarm(int) {}

TEST(ChildProcess, SurvivesInterruptingSignals) {
    // A signal handler installed without SA_RESTART interrupts poll, read and waitpid.
    struct sigaction action = {};
    action.sa_handler = ignoreAlarm;
    struct sigaction previous = {};
    ASSERT_EQ(::sigaction(SIGALRM, &action, &previous), 0);
    // The timer fires every 500 microseconds while the child runs; 20 chunks of 50000 bytes make
    // the 1000000 expected.
    itimerval every{{0, 500}, {0, 500}};
    ::setitimer(ITIMER_REAL, &every, nullptr);

    ChildProcessResult result = runShell(
        "i=0; while [ $i -lt 20 ]; do head -c 50000 /dev/zero; sleep 0.01; i=$((i+1)); done; exit "
        "4");

    // The timer and the old handler are restored before the checks, so a failure cannot leave
    // SIGALRM armed for later tests.
    itimerval off{};
    ::setitimer(ITIMER_REAL, &off, nullptr);
    ::sigaction(SIGALRM, &previous, nullptr);
    EXPECT_EQ(result.status, 4);
    EXPECT_EQ(result.standardOutput.size(), 1000000u);
}

TEST(ChildProcess, RunsFromSeveralThreadsAtOnce) {
    std::vector<std::thread> threads;
    // Each thread writes only its own slot of the pre-sized vector, and the sleep makes the four
    // runs overlap.
    std::vector<std::string> outputs(4);
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        threads.emplace_back([&, i] {
            auto outcome = ChildProcess::run(
                "/bin/sh", {"-c", "sleep 0.05; printf %s \"$1\"", "sh", std::to_string(i)});
            if (auto* result = std::get_if<ChildProcessResult>(&outcome))
                outputs[i] = result->standardOutput;
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (std::size_t i = 0; i < outputs.size(); ++i) EXPECT_EQ(outputs[i], std::to_string(i));
}

}  // namespace
}  // namespace quillmark::platform
