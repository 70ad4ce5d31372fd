/*
 * Runs a program with posix_spawn and captures its standard output and error through two
 * close-on-exec pipes. Fd and Pipe own the descriptors, so each early return closes them;
 * SpawnSettings puts the pipes' write ends on descriptors 1 and 2, closes every higher one and
 * resets signal handling in the child. run then closes the parent's write ends, drains both read
 * ends with poll until each reaches end of file, and only then reaps the child with waitpid,
 * turning its status into an exit code or a signal number.
 */
#include "Quillmark/platform/child_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

extern char** environ;

namespace quillmark::platform {

namespace {

ChildProcessError errorFor(int errorNumber) {
    char buffer[256];
    // The message is copied into the result's std::string before buffer goes out of scope.
    return ChildProcessError{errorNumber, ::strerror_r(errorNumber, buffer, sizeof buffer)};
}

class Fd {
  public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    int* receive() { return &fd_; }
    void reset() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

  private:
    int fd_ = -1;
};

struct Pipe {
    Fd read;
    Fd write;
    int open() {
        int fds[2];
        // O_CLOEXEC keeps these ends out of any child spawned meanwhile on another thread; the
        // child gets only the dup2 copies, which do not carry the flag.
        if (::pipe2(fds, O_CLOEXEC) != 0) return errno;
        *read.receive() = fds[0];
        *write.receive() = fds[1];
        return 0;
    }
};

// Reads both pipes as data arrives until each reaches its end.
void drain(int outFd, int errFd, ByteArray& out, ByteArray& err) {
    std::array<pollfd, 2> fds{pollfd{outFd, POLLIN, 0}, pollfd{errFd, POLLIN, 0}};
    std::array<ByteArray*, 2> sinks{&out, &err};
    std::array<char, 65536> buffer;
    // Counts pipes not yet at end of file; the loop ends only when every writer, the child and
    // anything it passed the pipes to, has closed both.
    int open = 2;
    while (open > 0) {
        // A poll failure other than EINTR stops reading and keeps what was read so far.
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        for (std::size_t i = 0; i < fds.size(); ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            // A hang-up can arrive without POLLIN; the read then returns 0 and that slot is
            // dropped.
            ssize_t n = ::read(fds[i].fd, buffer.data(), buffer.size());
            if (n > 0) {
                sinks[i]->append(buffer.data(), static_cast<std::size_t>(n));
            } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
                fds[i].fd = -1;  // end of stream (or an unreadable pipe): poll ignores it now
                --open;
            }
        }
    }
}

class SpawnSettings {
  public:
    SpawnSettings(int outFd, int errFd) {
        ::posix_spawn_file_actions_init(&actions_);
        ::posix_spawn_file_actions_adddup2(&actions_, outFd, STDOUT_FILENO);
        ::posix_spawn_file_actions_adddup2(&actions_, errFd, STDERR_FILENO);
        ::posix_spawn_file_actions_addclosefrom_np(&actions_, STDERR_FILENO + 1);

        // The child starts with no blocked signals and default handlers, whatever this
        // process (or the thread calling) has set up.
        ::posix_spawnattr_init(&attributes_);
        sigset_t none;
        sigemptyset(&none);
        sigset_t defaults;
        sigemptyset(&defaults);
        // Every signal from 1 to NSIG − 1 except SIGKILL and SIGSTOP, whose handling cannot be
        // changed.
        for (int sig = 1; sig < NSIG; ++sig) {
            if (sig != SIGKILL && sig != SIGSTOP) sigaddset(&defaults, sig);
        }
        ::posix_spawnattr_setsigmask(&attributes_, &none);
        ::posix_spawnattr_setsigdefault(&attributes_, &defaults);
        ::posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    ~SpawnSettings() {
        ::posix_spawnattr_destroy(&attributes_);
        ::posix_spawn_file_actions_destroy(&actions_);
    }
    SpawnSettings(const SpawnSettings&) = delete;
    SpawnSettings& operator=(const SpawnSettings&) = delete;

    const posix_spawn_file_actions_t* actions() const { return &actions_; }
    const posix_spawnattr_t* attributes() const { return &attributes_; }

  private:
    posix_spawn_file_actions_t actions_;
    posix_spawnattr_t attributes_;
};

}  // namespace

ChildProcessOutcome ChildProcess::run(const std::string& executable,
                                      const std::vector<std::string>& arguments) {
    // An empty name or one with an embedded NUL cannot be passed as a C string, so both are
    // reported as ENOENT without spawning.
    if (executable.empty() || executable.find('\0') != std::string::npos) return errorFor(ENOENT);

    Pipe out;
    Pipe err;
    if (int e = out.open()) return errorFor(e);
    if (int e = err.open()) return errorFor(e);

    std::vector<char*> argv;
    argv.reserve(arguments.size() + 2);
    // argv[0] is the executable path itself, then the arguments, then the terminating null; the
    // pointers stay valid because the caller's strings outlive the call.
    argv.push_back(const_cast<char*>(executable.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    pid_t pid = -1;
    {
        // The settings are destroyed right after the spawn, when the child has already been set up
        // from them.
        SpawnSettings settings(out.write.get(), err.write.get());
        // glibc reports a failed exec (missing file, no permission) as posix_spawn's result.
        int e = ::posix_spawn(&pid, executable.c_str(), settings.actions(), settings.attributes(),
                              argv.data(), environ);
        if (e != 0) return errorFor(e);
    }
    // Without closing the parent's copies of the write ends, drain would never see end of file and
    // would block for ever.
    out.write.reset();
    err.write.reset();

    ChildProcessResult result;
    drain(out.read.get(), err.read.get(), result.standardOutput, result.standardError);
    // Never wait with a pipe still open that nobody reads: the child could block on it.
    out.read.reset();
    err.read.reset();

    int status = 0;
    // Retried on EINTR; any other failure returns an error, and the output read so far is dropped.
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return errorFor(errno);
    }
    // Without WUNTRACED waitpid returns only when the child ends, so anything not ended by a
    // signal is taken as an exit.
    if (WIFSIGNALED(status)) {
        result.termination = ChildProcessResult::Termination::signaled;
        result.status = WTERMSIG(status);
    } else {
        result.termination = ChildProcessResult::Termination::exited;
        result.status = WEXITSTATUS(status);
    }
    return result;
}

}  // namespace quillmark::platform
