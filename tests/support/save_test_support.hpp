// What the save tests of both programs share: environment settings for the save shim (the
// inkpress child inherits them), a sorted listing of a folder, targets a save must refuse, and a
// child process with an ordinary user's rights.
#pragma once

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace quillmark::testing {

// Sets an environment variable for one scope.
class ScopedEnvironment {
  public:
    ScopedEnvironment(const char* name, const std::string& value) : name_(name) {
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnvironment() { ::unsetenv(name_); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

  private:
    const char* name_;
};

// The names in a folder, sorted.
inline std::vector<std::string> entriesOf(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A named pipe, a bound socket and a link to a character device in one folder. As root the
// device is a node of /dev/null's numbers in the folder's "devices" (so that no failure of a test
// can replace /dev/null itself); otherwise the link leads to /dev/null.
struct NonRegularTargets {
    std::filesystem::path pipe, socket, devices, device, deviceLink;
    int socketFd = -1;

    NonRegularTargets() = default;
    ~NonRegularTargets() {
        if (socketFd >= 0) ::close(socketFd);
    }
    NonRegularTargets(const NonRegularTargets&) = delete;
    NonRegularTargets& operator=(const NonRegularTargets&) = delete;
};

// Makes the targets under the given names in folder; use with ASSERT_NO_FATAL_FAILURE.
inline void makeNonRegularTargets(const std::filesystem::path& folder, const std::string& pipeName,
                                  const std::string& socketName, const std::string& deviceLinkName,
                                  NonRegularTargets& targets) {
    namespace fs = std::filesystem;
    targets.pipe = folder / pipeName;
    ASSERT_EQ(::mkfifo(targets.pipe.c_str(), 0644), 0) << std::strerror(errno);

    targets.socket = folder / socketName;
    targets.socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(targets.socketFd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(targets.socket.string().size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, targets.socket.c_str());
    ASSERT_EQ(::bind(targets.socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0)
        << std::strerror(errno);

    targets.devices = folder / "devices";
    fs::create_directories(targets.devices);
    targets.device = "/dev/null";
    if (::geteuid() == 0) {
        targets.device = targets.devices / "null";
        ASSERT_EQ(::mknod(targets.device.c_str(), S_IFCHR | 0666, ::makedev(1, 3)), 0)
            << std::strerror(errno);
    }
    targets.deviceLink = folder / deviceLinkName;
    fs::create_symlink(targets.device, targets.deviceLink);
}

// The user a test run by root drops to, to see what an ordinary user may do: nobody.
constexpr uid_t ordinaryUser = 65534;
constexpr gid_t ordinaryGroup = 65534;

// The user whose rights asOrdinaryUser gives.
inline uid_t ordinaryUserId() {
    return ::geteuid() == 0 ? ordinaryUser : ::geteuid();
}

// Runs job in a forked child with an ordinary user's rights (nobody's when this process is root,
// this process's own otherwise) and gives the text the job returned, or why it gave none. The
// child ends without unwinding, so that the test's fixture is left to the parent.
inline std::string asOrdinaryUser(const std::function<std::string()>& job) {
    int ends[2];
    if (::pipe(ends) != 0) {
        return std::string("no pipe: ") + std::strerror(errno);
    }
    const pid_t child = ::fork();
    if (child < 0) {
        return std::string("no child: ") + std::strerror(errno);
    }
    if (child == 0) {
        ::close(ends[0]);
        std::string result;
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 ||
                                 ::setresgid(ordinaryGroup, ordinaryGroup, ordinaryGroup) != 0 ||
                                 ::setresuid(ordinaryUser, ordinaryUser, ordinaryUser) != 0)) {
            result = std::string("could not become nobody: ") + std::strerror(errno);
        } else {
            try {
                result = job();
            } catch (const std::exception& error) {
                result = std::string("threw: ") + error.what();
            }
        }
        for (std::string_view rest = result; !rest.empty();) {
            const ssize_t put = ::write(ends[1], rest.data(), rest.size());
            if (put <= 0) break;
            rest.remove_prefix(static_cast<std::size_t>(put));
        }
        ::_exit(0);
    }
    ::close(ends[1]);
    std::string result;
    char buffer[4096];
    for (ssize_t got; (got = ::read(ends[0], buffer, sizeof buffer)) != 0;) {
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) break;
        result.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(ends[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        result += " (the child did not end cleanly)";
    }
    return result;
}

// Write-protected files (mode 444) with the given contents: the ordinary user's own in its own
// folder "own", and, when this process is root, another user's (4242:4343) in "shared", a folder
// anyone may write. An ordinary user may not replace either; root may.
struct ProtectedTargets {
    std::filesystem::path own, others;  // others is empty when the test is not run by root
    std::string contents;
};

// Makes the targets under the given name; use with ASSERT_NO_FATAL_FAILURE.
inline void makeProtectedTargets(const std::filesystem::path& folder, const std::string& name,
                                 const std::string& contents, ProtectedTargets& targets) {
    namespace fs = std::filesystem;
    const bool root = ::geteuid() == 0;
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0) << std::strerror(errno);  // nobody passes through
    const auto make = [&](const fs::path& sub, mode_t folderMode, uid_t owner, gid_t group) {
        fs::create_directories(folder / sub);
        const fs::path file = folder / sub / name;
        std::ofstream(file, std::ios::binary) << contents;
        if (root) {
            EXPECT_EQ(::chown((folder / sub).c_str(), sub == "own" ? ordinaryUser : 0, 0), 0);
            EXPECT_EQ(::chown(file.c_str(), owner, group), 0) << std::strerror(errno);
        }
        EXPECT_EQ(::chmod((folder / sub).c_str(), folderMode), 0);
        EXPECT_EQ(::chmod(file.c_str(), 0444), 0);
        return file;
    };
    targets.contents = contents;
    targets.own = make("own", 0755, ordinaryUserId(), root ? ordinaryGroup : ::getegid());
    if (root) {
        targets.others = make("shared", 0777, 4242, 4343);
    }
}

// The file has this owner, group and mode.
inline void expectOwnerGroupAndMode(const std::filesystem::path& file, uid_t owner, gid_t group,
                                    mode_t mode) {
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0) << file;
    EXPECT_EQ(info.st_uid, owner) << file;
    EXPECT_EQ(info.st_gid, group) << file;
    EXPECT_EQ(info.st_mode & 07777, mode) << file;
}

// A protected target as it was made: its contents, mode and owner, and nothing beside it.
inline void expectUntouched(const ProtectedTargets& targets, const std::filesystem::path& file) {
    SCOPED_TRACE(file);
    std::ifstream in(file, std::ios::binary);
    const std::string now{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_TRUE(now == targets.contents) << "replaced by " << now.size() << " other bytes";
    if (file == targets.own) {
        expectOwnerGroupAndMode(file, ordinaryUserId(),
                                ::geteuid() == 0 ? ordinaryGroup : ::getegid(), 0444);
    } else {
        expectOwnerGroupAndMode(file, 4242, 4343, 0444);
    }
    EXPECT_EQ(entriesOf(file.parent_path()), std::vector<std::string>{file.filename().string()});
}

}  // namespace quillmark::testing
