#include "filesave/replace_file.hpp"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <utility>

#include "fileread/descriptor.hpp"

namespace filesave {

SaveError::SaveError(SaveStep step, int code, std::string reason, std::string folder,
                     std::string file)
    : std::runtime_error(reason),
      step_(step),
      code_(code),
      reason_(std::move(reason)),
      folder_(std::move(folder)),
      file_(std::move(file)) {}

namespace {

using fileread::Descriptor;

constexpr int maxLinks = 40;  // as the kernel follows them

// Why a file of this type is not replaced.
std::string refusal(mode_t type) {
    if (S_ISDIR(type)) {
        return std::strerror(EISDIR);
    }
    if (S_ISFIFO(type)) {
        return "Is a named pipe, not a regular file";
    }
    if (S_ISCHR(type)) {
        return "Is a character device, not a regular file";
    }
    if (S_ISBLK(type)) {
        return "Is a block device, not a regular file";
    }
    if (S_ISSOCK(type)) {
        return "Is a socket, not a regular file";
    }
    return "Is not a regular file";
}

// The text a symbolic link holds; nullopt with errno set when it cannot be read.
std::optional<std::string> readLinkAt(int folder, const std::string& name) {
    std::string text(256, '\0');
    for (;;) {
        const ssize_t length = ::readlinkat(folder, name.c_str(), text.data(), text.size());
        if (length < 0) {
            return std::nullopt;
        }
        if (static_cast<std::size_t>(length) < text.size()) {
            text.resize(static_cast<std::size_t>(length));
            return text;
        }
        text.resize(text.size() * 2);
    }
}

// The name /proc gives an open descriptor of this process.
std::string procPath(int fd) {
    char link[32];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    return link;
}

// The path of an open folder as the kernel knows it, for messages.
std::optional<std::string> pathOf(int fd) {
    std::string text(4096, '\0');
    const ssize_t length = ::readlink(procPath(fd).c_str(), text.data(), text.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= text.size() || text[0] != '/') {
        return std::nullopt;
    }
    text.resize(static_cast<std::size_t>(length));
    return text;
}

// Six random letters and digits.
std::string randomLetters() {
    static constexpr char alphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char noise[6];
    if (::getrandom(noise, sizeof noise, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof noise)) {
        timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        static unsigned long counter = 0;
        unsigned long mix = static_cast<unsigned long>(now.tv_nsec) ^
                            (static_cast<unsigned long>(::getpid()) << 20) ^ (++counter << 40);
        for (unsigned char& byte : noise) {
            byte = static_cast<unsigned char>(mix);
            mix = mix * 6364136223846793005ul + 1442695040888963407ul;
        }
    }
    std::string letters;
    for (const unsigned char byte : noise) {
        letters += alphabet[byte % (sizeof alphabet - 1)];
    }
    return letters;
}

// One save: finds the file, then writes it in place through one folder descriptor.
class Save {
  public:
    Save(const std::string& path, const SaveOptions& options)
        : given_(path), prefix_(options.temporaryPrefix) {}

    void run(const ContentWriter& writeContent) {
        findTarget();
        createTemporary();
        writeTemporary(writeContent);
        putInPlace();
    }

  private:
    // Writes each piece to the temporary file as it comes.
    class TemporarySink final : public ContentSink {
      public:
        explicit TemporarySink(Save& save) : save_(save) {}
        void write(std::string_view bytes) override { save_.writeAll(bytes); }

      private:
        Save& save_;
    };

    [[noreturn]] void fail(SaveStep step, int code, std::string reason = {}) const {
        if (reason.empty()) {
            reason = std::strerror(code);
        }
        std::string folder = shownFolder_;
        std::string file = given_;
        if (followed_) {
            if (folder_.valid()) {
                folder = pathOf(folder_.get()).value_or(folder);
            }
            file = folder.empty() ? name_ : (std::filesystem::path(folder) / name_).string();
        }
        throw SaveError(step, code, std::move(reason), std::move(folder), std::move(file));
    }

    // Opens a folder: readable, so that it can be flushed; a folder that may be searched and
    // written but not listed is still saved into, through a path-only descriptor.
    void openFolder(int at, const std::string& folder) {
        const char* name = folder.empty() ? "." : folder.c_str();
        int fd = ::openat(at, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        flushable_ = fd >= 0;
        if (fd < 0 && errno == EACCES) {
            fd = ::openat(at, name, O_PATH | O_DIRECTORY | O_CLOEXEC);
        }
        if (fd < 0) {
            fail(SaveStep::openFolder, errno);
        }
        folder_.reset(fd);
    }

    // Follows the link chain from the given path, each link read in the folder that holds it,
    // and leaves folder_ open on the folder of the file to replace and name_ naming it there.
    void findTarget() {
        const std::filesystem::path given(given_);
        shownFolder_ = given.parent_path().string();
        name_ = given.filename().string();
        if (given_.empty()) {
            fail(SaveStep::openFolder, ENOENT);
        }
        openFolder(AT_FDCWD, shownFolder_);
        for (int links = 0;;) {
            if (name_.empty()) {
                fail(SaveStep::refuseTarget, EISDIR);
            }
            if (::fstatat(folder_.get(), name_.c_str(), &existing_, AT_SYMLINK_NOFOLLOW) != 0) {
                if (errno != ENOENT) {
                    fail(SaveStep::openFolder, errno);
                }
                exists_ = false;
                return;
            }
            if (S_ISREG(existing_.st_mode)) {
                exists_ = true;
                refuseUnwritable();
                return;
            }
            if (!S_ISLNK(existing_.st_mode)) {
                fail(SaveStep::refuseTarget, S_ISDIR(existing_.st_mode) ? EISDIR : EINVAL,
                     refusal(existing_.st_mode));
            }
            if (links++ == maxLinks) {
                fail(SaveStep::followLinks, ELOOP);
            }
            const std::optional<std::string> text = readLinkAt(folder_.get(), name_);
            if (!text) {
                if (errno == EINVAL) {
                    continue;  // no longer a link: look again
                }
                fail(SaveStep::followLinks, errno);
            }
            const std::filesystem::path next(*text);
            const std::string nextFolder = next.parent_path().string();
            std::string shown = shownFolder_;
            if (next.is_absolute()) {
                shown = nextFolder;
            } else if (!nextFolder.empty()) {
                shown = shown.empty() ? nextFolder
                                      : (std::filesystem::path(shown) / nextFolder).string();
            }
            name_ = next.filename().string();
            followed_ = true;
            shownFolder_ = shown;
            if (next.is_absolute() || !nextFolder.empty()) {
                const Descriptor from = std::move(folder_);
                openFolder(next.is_absolute() ? AT_FDCWD : from.get(), nextFolder);
            }
        }
    }

    // A read-only mode is how people protect a file, and renaming over it needs only the folder's
    // permission: a file the process may not write is refused before anything is made.
    void refuseUnwritable() {
        if (::faccessat(folder_.get(), name_.c_str(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) !=
            0) {
            fail(SaveStep::refuseTarget, errno);
        }
    }

    // Creates the temporary file and gives it the replaced file's mode, owner and group. An
    // unnamed file (O_TMPFILE) vanishes if the process dies before it is linked in; where the
    // file system has none, or no /proc can link it in once written, a named one is used. The
    // choice is made before any content is produced, so that it is produced once.
    void createTemporary() {
        const mode_t createMode = exists_ ? 0600 : 0666;  // the kernel applies the umask
        if (!createUnnamed(createMode)) {
            createNamed(createMode);
        }
        if (exists_) {
            // Owner and group where permitted (fchown before fchmod, which it could undo).
            if (::fchown(file_.get(), existing_.st_uid, existing_.st_gid) != 0) {
                [[maybe_unused]] const int ignored = ::fchown(file_.get(), -1, existing_.st_gid);
            }
            if (::fchmod(file_.get(), existing_.st_mode & 07777) != 0) {
                abandon(SaveStep::setPermissions, errno);
            }
        }
    }

    // An unnamed temporary file, if this system can make one and name it through /proc.
    bool createUnnamed(mode_t createMode) {
        const int fd = ::openat(folder_.get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, createMode);
        if (fd < 0) {
            if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) {
                return false;
            }
            fail(SaveStep::createTemporary, errno);
        }
        file_.reset(fd);
        struct stat opened {
        }, seen{};
        if (::fstat(fd, &opened) != 0 || ::stat(procPath(fd).c_str(), &seen) != 0 ||
            opened.st_dev != seen.st_dev || opened.st_ino != seen.st_ino) {
            file_.reset();  // no /proc of this process to link it in with
            return false;
        }
        unnamed_ = true;
        return true;
    }

    void createNamed(mode_t createMode) {
        for (int attempt = 0; !file_.valid(); ++attempt) {
            std::string name = std::string(prefix_) + randomLetters();
            const int fd =
                ::openat(folder_.get(), name.c_str(),
                         O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, createMode);
            if (fd < 0) {
                if (errno == EEXIST && attempt < 100) {
                    continue;
                }
                fail(SaveStep::createTemporary, errno);
            }
            file_.reset(fd);
            temporary_ = std::move(name);
        }
    }

    // Writes the contents into the temporary file and flushes it; an unnamed one is then linked
    // in.
    void writeTemporary(const ContentWriter& writeContent) {
        TemporarySink sink(*this);
        try {
            writeContent(sink);
        } catch (...) {
            discardTemporary();
            throw;
        }
        if (writeError_ != 0) {
            abandon(SaveStep::write, writeError_);  // a producer that went on after a failed write
        }
        if (::fsync(file_.get()) != 0) {
            abandon(SaveStep::flush, errno);
        }
        if (unnamed_) {
            linkIn();
        }
        if (const int error = file_.close(); error != 0) {
            abandon(SaveStep::write, error);
        }
    }

    void writeAll(std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t put = ::write(file_.get(), bytes.data(), bytes.size());
            if (put < 0) {
                if (errno == EINTR) {
                    continue;
                }
                writeError_ = errno;
                fail(SaveStep::write, writeError_);
            }
            bytes.remove_prefix(static_cast<std::size_t>(put));
        }
    }

    // Gives the unnamed temporary file a name in the folder.
    void linkIn() {
        const std::string self = procPath(file_.get());
        for (int attempt = 0;; ++attempt) {
            std::string name = std::string(prefix_) + randomLetters();
            if (::linkat(AT_FDCWD, self.c_str(), folder_.get(), name.c_str(), AT_SYMLINK_FOLLOW) ==
                0) {
                temporary_ = std::move(name);
                return;
            }
            if (errno == EEXIST && attempt < 100) {
                continue;
            }
            abandon(SaveStep::createTemporary, errno);
        }
    }

    // Closes and removes the temporary file.
    void discardTemporary() {
        file_.reset();
        if (!temporary_.empty()) {
            ::unlinkat(folder_.get(), temporary_.c_str(), 0);
            temporary_.clear();
        }
    }

    // Removes the temporary file and fails.
    [[noreturn]] void abandon(SaveStep step, int code) {
        discardTemporary();
        fail(step, code);
    }

    void putInPlace() {
        if (::renameat(folder_.get(), temporary_.c_str(), folder_.get(), name_.c_str()) != 0) {
            abandon(SaveStep::replace, errno);
        }
        if (flushable_) {
            ::fsync(folder_.get());  // the rename itself on disk; a failure here loses nothing
        }
    }

    std::string given_;
    std::string_view prefix_;
    Descriptor folder_;        // the folder of the file being replaced, once found
    bool flushable_ = false;   // folder_ is a readable descriptor, not a path-only one
    std::string shownFolder_;  // how messages name that folder
    bool followed_ = false;    // a link was followed to reach it
    std::string name_;         // the file's name in that folder
    bool exists_ = false;
    struct stat existing_ {};
    Descriptor file_;        // the temporary file while it is written
    bool unnamed_ = false;   // made with O_TMPFILE, linked in once written
    std::string temporary_;  // its name in the folder, once it has one
    int writeError_ = 0;     // errno of the first failed write
};

}  // namespace

void replaceFile(const std::string& path, const ContentWriter& writeContent,
                 const SaveOptions& options) {
    Save(path, options).run(writeContent);
}

void replaceFile(const std::string& path, std::string_view bytes, const SaveOptions& options) {
    replaceFile(
        path, [bytes](ContentSink& sink) { sink.write(bytes); }, options);
}

}  // namespace filesave
