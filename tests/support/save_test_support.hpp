// What the save tests of both programs share: environment settings for the save shim (the
// inkpress child inherits them), a sorted listing of a folder, and targets a save must refuse.
#pragma once

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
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

}  // namespace quillmark::testing
