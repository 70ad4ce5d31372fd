// Keeps a copy of modified work in the state folder, so that a crash, a kill or a power cut loses
// nothing, and offers the copies that no running Quillmark owns back when the program starts.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Quillmark/platform/background_executor.hpp"
#include "Quillmark/platform/dialogs.hpp"
#include "Quillmark/platform/file_lock.hpp"
#include "Quillmark/platform/main_queue.hpp"

namespace quillmark::core {

class ProjectManager;

class RecoveryKeeper {
  public:
    using LogSink = std::function<void(const std::string& line)>;
    // Seconds since the epoch.
    using Clock = std::function<std::int64_t()>;

    struct Services {
        ProjectManager& projectManager;
        platform::MainQueue& mainQueue;
        platform::BackgroundExecutor& background;
        platform::Dialogs& dialogs;
        // Where the running programs keep their copies, one folder each.
        std::string folder = defaultFolder();
        LogSink log = {};  // empty: standard output
        Clock clock = {};  // empty: the system's
    };

    // A copy is written this long after the last change of modified work.
    static constexpr double copyDelaySeconds = 30.0;
    static constexpr const char* copyFileName = "project.fontproj";
    static constexpr const char* aboutFileName = "about";
    static constexpr const char* lockFileName = "lock";

    // $XDG_STATE_HOME/quillmark/recovery, or ~/.local/state/quillmark/recovery.
    static std::string defaultFolder();

    explicit RecoveryKeeper(Services services);
    // A normal end: the copy and this program's folder go.
    ~RecoveryKeeper();
    RecoveryKeeper(const RecoveryKeeper&) = delete;
    RecoveryKeeper& operator=(const RecoveryKeeper&) = delete;

    // This program's own folder, locked while it runs; empty when it could not be made.
    const std::string& ownFolder() const { return ownFolder_; }

    // The copy of the work as it stands, written now on this thread (the session is ending and
    // gives no time to ask); nothing while the work is unmodified.
    void writeNow();

    // Offers each copy that no running Quillmark owns, one after another: "Recover" opens it as
    // modified work with its own location, "Discard" deletes it. done runs after the last.
    void offerUnownedCopies(std::function<void()> done = {});

    // What the main thread does when a copy is due: takes a copy of the document and hands it to
    // the background. Public for the benchmark; the timer calls it.
    void copyDue();

  private:
    struct Shared;
    struct Found {
        std::string folder;
        std::shared_ptr<platform::FileLock> lock;
        std::optional<std::string> location;
        std::int64_t time = 0;
    };

    void documentChanged();
    void discardCopy();
    void offerNext(std::shared_ptr<std::vector<Found>> found, std::function<void()> done);
    void recover(const Found& found);
    std::vector<Found> findUnownedCopies() const;
    std::string aboutText(std::int64_t time) const;
    std::int64_t now() const;
    void log(const std::string& line) const;

    Services services_;
    std::string ownFolder_;
    std::unique_ptr<platform::FileLock> ownLock_;
    std::shared_ptr<Shared> shared_;
    std::shared_ptr<platform::Timer> timer_;
    std::size_t observerId_ = 0;
    bool copyMayExist_ = false;
    std::shared_ptr<bool> alive_;
};

}  // namespace quillmark::core
