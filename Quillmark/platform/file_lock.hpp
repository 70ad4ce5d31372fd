#pragma once

// An exclusive advisory lock (flock) on a file, held while the object lives: the way a running
// program marks what it owns, released by the system however the program ends.

#include <string>

namespace quillmark::platform {

class FileLock {
  public:
    // Creates the file when create is true (mode 0600). Never waits: the lock is not held when
    // another process holds it, or the file could not be opened.
    FileLock(const std::string& path, bool create);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool held() const { return descriptor_ >= 0; }
    // The system's reason when the lock is not held (for another holder: its EWOULDBLOCK text).
    const std::string& failure() const { return failure_; }

  private:
    int descriptor_ = -1;
    std::string failure_;
};

}  // namespace quillmark::platform
