/*
 * Keeps a recovery copy of modified work in a per-process folder guarded by a lock, and offers
 * leftover folders back when the program starts. The constructor builds the folder under a hidden
 * name, takes its lock and then renames it into view. Changes reported by ProjectManager restart a
 * delay timer; when it fires, copyDue copies the document on the main thread and the background
 * executor writes it. Shared ties the threads together: each request bumps the generation, and a
 * background write runs only while its generation is still the latest, under the mutex that
 * removals and writeNow also take. The alive_ flag makes queued callbacks do nothing once the
 * keeper is gone.
 */
#include "Quillmark/core/recovery/recovery_keeper.hpp"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <mutex>
#include <system_error>
#include <utility>

#include "Quillmark/core/document/project_manager.hpp"
#include "Quillmark/core/model/project_file.hpp"
#include "Quillmark/core/model/uuid.hpp"
#include "filesave/replace_file.hpp"

namespace quillmark::core {

namespace fs = std::filesystem;

// What the background writes share with the program: a write runs only while its generation is
// the latest, and removal waits for a write under way.
struct RecoveryKeeper::Shared {
    // Held for every write, move and removal of the recovery files, so a removal or a synchronous
    // write never overlaps a background write.
    std::mutex mutex;
    // Bumped by each copy request, discard, recover, writeNow and by destruction; a queued write
    // compares its own number with this under the mutex and skips itself when a later request has
    // come in.
    std::atomic<std::uint64_t> generation{0};
    // Set once in the constructor, before any background work is queued.
    std::string folder;
    // The document copy a finished write hands back: the next copy is assigned into its memory,
    // which costs the main thread far less than a copy made afresh.
    std::mutex spareMutex;
    // Guarded by spareMutex rather than mutex, so handing a copy back never waits for a write that
    // is under way.
    std::shared_ptr<FontProject> spare;
};

namespace {

constexpr filesave::SaveOptions saveOptions{.temporaryPrefix = ".recovery-"};

// Writes the copy and what is known about it, each through the atomic save.
void writeCopy(const std::string& folder, const FontProject& project, const std::string& about) {
    std::string room;
    filesave::replaceFile((fs::path(folder) / RecoveryKeeper::copyFileName).string(),
                          [&](filesave::ContentSink& file) {
                              encodeProject(
                                  project, [&file](std::string_view piece) { file.write(piece); },
                                  room);
                          },
                          saveOptions);
    // If this second write throws, the folder may hold a new copy next to an older about file, or
    // next to none; findUnownedCopies deletes a folder whose about file cannot be read.
    filesave::replaceFile((fs::path(folder) / RecoveryKeeper::aboutFileName).string(), about,
                          saveOptions);
}

void removeCopy(const std::string& folder) {
    std::error_code ignored;
    // Errors are ignored because a file that was never written is the common case.
    fs::remove(fs::path(folder) / RecoveryKeeper::copyFileName, ignored);
    fs::remove(fs::path(folder) / RecoveryKeeper::aboutFileName, ignored);
}

// The about file: a first line naming the format, the time in seconds since the epoch, then the
// original location's bytes to the end (nothing for an untitled project).
constexpr std::string_view aboutHeading = "quillmark recovery 1\n";

// Returns false for a missing file, a wrong heading, a time line without a newline, or a time that
// is not a whole number; the outputs are set only on success. For example, the heading followed by
// "42\n/p/a.fontproj" gives time 42 and location "/p/a.fontproj".
bool readAbout(const fs::path& file, std::optional<std::string>& location, std::int64_t& time) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return false;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!text.starts_with(aboutHeading)) {
        return false;
    }
    const std::size_t timeEnd = text.find('\n', aboutHeading.size());
    if (timeEnd == std::string::npos) {
        return false;
    }
    const std::string timeText = text.substr(aboutHeading.size(), timeEnd - aboutHeading.size());
    char* end = nullptr;
    errno = 0;
    const long long seconds = std::strtoll(timeText.c_str(), &end, 10);
    // The empty check catches "", where strtoll reads nothing; errno catches overflow; and *end
    // catches trailing characters, as in "12x".
    if (timeText.empty() || errno != 0 || *end != '\0') {
        return false;
    }
    time = seconds;
    std::string rest = text.substr(timeEnd + 1);
    // Empty remaining bytes mean untitled, which matches aboutText writing nothing after the time
    // line when there is no location.
    location = rest.empty() ? std::nullopt : std::optional<std::string>(std::move(rest));
    return true;
}

std::string localTimeText(std::int64_t seconds) {
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm parts{};
    localtime_r(&time, &parts);
    char buffer[64];
    const std::size_t length = std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M", &parts);
    return std::string(buffer, length);
}

std::string titleName(const std::optional<std::string>& location) {
    // stem drops both the folders and the extension: "/p/Book.fontproj" gives "Book".
    return location ? fs::path(*location).stem().string()
                    : std::string(ProjectManager::untitledTitleName);
}

}  // namespace

std::string RecoveryKeeper::defaultFolder() {
    fs::path state;
    // XDG_STATE_HOME counts only when it is absolute; otherwise HOME is used. The empty result
    // returned when neither is usable makes the constructor log and give up.
    if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg && fs::path(xdg).is_absolute()) {
        state = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        state = fs::path(home) / ".local" / "state";
    } else {
        return {};
    }
    return (state / "quillmark" / "recovery").string();
}

RecoveryKeeper::RecoveryKeeper(Services services)
    : services_(std::move(services)),
      shared_(std::make_shared<Shared>()),
      alive_(std::make_shared<bool>(true)) {
    // The folder is locked before it gets the name others look for, so no other program ever
    // finds it unlocked while this one runs.
    const std::string name =
        std::to_string(::getpid()) + "-" + Uuid::generate().toString().substr(0, 8);
    // The name is the process id, a hyphen and the first 8 hex digits of a random UUID, for
    // example "1234-E621E1F8", so a reused process id still gets a fresh name.
    const fs::path folder = fs::path(services_.folder) / name;
    // findUnownedCopies skips names that start with a dot, so a folder still being made is never
    // offered.
    const fs::path making = fs::path(services_.folder) / ("." + name);
    std::error_code error;
    if (services_.folder.empty()) {
        error = std::make_error_code(std::errc::no_such_file_or_directory);
    } else {
        fs::create_directories(services_.folder, error);
        if (!error) {
            fs::create_directory(making, error);
        }
        if (!error) {
            // Replaces the permissions with read, write and search for the owner alone.
            fs::permissions(making, fs::perms::owner_all, error);
        }
    }
    if (error) {
        log("Unsaved work cannot be kept for recovery in \"" + services_.folder +
            "\": " + error.message());
        return;
    }
    // The lock file sits inside the hidden folder, so it moves with the folder in the rename below
    // and the visible name is never unlocked.
    auto lock = std::make_unique<platform::FileLock>((making / lockFileName).string(), true);
    if (!lock->held()) {
        log("Unsaved work cannot be kept for recovery in \"" + services_.folder +
            "\": " + lock->failure());
        fs::remove_all(making, error);
        return;
    }
    fs::rename(making, folder, error);
    if (error) {
        log("Unsaved work cannot be kept for recovery in \"" + services_.folder +
            "\": " + error.message());
        // The lock is released before the hidden folder and its lock file are removed.
        lock.reset();
        fs::remove_all(making, error);
        return;
    }
    ownFolder_ = folder.string();
    ownLock_ = std::move(lock);
    shared_->folder = ownFolder_;
    // The observer captures this and the destructor removes it. A change without a property, or a
    // change of currentProject or isModified, is the only kind that reaches documentChanged.
    observerId_ = services_.projectManager.addChangedObserver([this](const auto& change) {
        using Property = ProjectManager::Property;
        if (!change.property || *change.property == Property::currentProject ||
            *change.property == Property::isModified) {
            documentChanged();
        }
    });
}

// The timer is cancelled first so that no copyDue runs during teardown. ownLock_ is a member, so
// it is released only after this body, which means the folder is still locked while it is removed.
RecoveryKeeper::~RecoveryKeeper() {
    if (timer_) {
        timer_->invalidate();
    }
    if (ownFolder_.empty()) {
        return;
    }
    services_.projectManager.removeObserver(observerId_);
    // The bump makes every queued write skip itself, and taking the mutex waits out a write that
    // is already running, so nothing is written after the removal.
    ++shared_->generation;
    std::lock_guard guard(shared_->mutex);
    std::error_code ignored;
    fs::remove_all(ownFolder_, ignored);
}

std::int64_t RecoveryKeeper::now() const {
    if (services_.clock) {
        return services_.clock();
    }
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void RecoveryKeeper::log(const std::string& line) const {
    if (services_.log) {
        services_.log(line);
    } else {
        std::cout << line << std::endl;
    }
}

// With time 42 and location "/p/a.fontproj" the text is the heading, then "42\n/p/a.fontproj"; an
// untitled project ends right after the newline. readAbout reads this format back.
std::string RecoveryKeeper::aboutText(std::int64_t time) const {
    std::string text(aboutHeading);
    text += std::to_string(time);
    text += '\n';
    if (const auto& location = services_.projectManager.currentProjectURL()) {
        text += *location;
    }
    return text;
}

void RecoveryKeeper::documentChanged() {
    // When the work becomes unmodified, for example after a save, any pending timer is dropped and
    // a copy already written is removed.
    if (!services_.projectManager.isModified()) {
        if (timer_) {
            timer_->invalidate();
            timer_.reset();
        }
        if (copyMayExist_) {
            discardCopy();
        }
        return;
    }
    // Every change restarts the delay, so a copy is written copyDelaySeconds after the last
    // change, not after the first.
    if (timer_) {
        timer_->invalidate();
    }
    timer_ = services_.mainQueue.scheduleTimer(copyDelaySeconds,
                                               [this, alive = std::weak_ptr<bool>(alive_)] {
                                                   // The weak flag makes a timer that fires after the
                                                   // keeper is gone do nothing.
                                                   if (alive.lock()) {
                                                       timer_.reset();
                                                       copyDue();
                                                   }
                                               });
}

void RecoveryKeeper::copyDue() {
    // An empty ownFolder_ means the folder could not be made, so no copy is ever taken.
    if (ownFolder_.empty() || !services_.projectManager.isModified()) {
        return;
    }
    // The generation is taken before the copy is made; a later copyDue, discard or writeNow makes
    // this write skip itself.
    const std::uint64_t generation = ++shared_->generation;
    copyMayExist_ = true;
    std::shared_ptr<FontProject> project;
    {
        std::lock_guard guard(shared_->spareMutex);
        // The spare is reused when one is there. While a background write still holds the last
        // copy the spare is empty, and a new copy is allocated instead.
        project = std::move(shared_->spare);
    }
    if (project) {
        *project = services_.projectManager.currentProject();
    } else {
        project = std::make_shared<FontProject>(services_.projectManager.currentProject());
    }
    // The task owns shared and project, so both outlive the keeper. this is used only inside the
    // posted callback, after the alive check.
    services_.background.run([shared = shared_, generation, project = std::move(project),
                              about = aboutText(now()), queue = &services_.mainQueue,
                              alive = std::weak_ptr<bool>(alive_), this]() mutable {
        std::optional<std::string> failure;
        {
            std::lock_guard guard(shared->mutex);
            // A stale task writes nothing, but it still hands its copy back below.
            if (shared->generation == generation) {
                try {
                    writeCopy(shared->folder, *project, about);
                } catch (const std::exception& error) {
                    failure = std::string("Could not keep a recovery copy: ") + error.what();
                }
            }
        }
        {
            std::lock_guard guard(shared->spareMutex);
            // The copy is returned as the spare whether the write succeeded, failed or was
            // skipped.
            shared->spare = std::move(project);
        }
        if (failure) {
            // The failure is logged from the main queue, where alive is checked before this is
            // used.
            queue->post([alive, this, line = std::move(*failure)] {
                if (alive.lock()) {
                    log(line);
                }
            });
        }
    });
}

// Writes on the calling thread. The bump makes queued writes skip themselves, and the mutex waits
// for one that is running, so this copy is the last one written.
void RecoveryKeeper::writeNow() {
    if (ownFolder_.empty() || !services_.projectManager.isModified()) {
        return;
    }
    if (timer_) {
        timer_->invalidate();
        timer_.reset();
    }
    ++shared_->generation;
    copyMayExist_ = true;
    std::lock_guard guard(shared_->mutex);
    try {
        writeCopy(ownFolder_, services_.projectManager.currentProject(), aboutText(now()));
    } catch (const std::exception& error) {
        log(std::string("Could not keep a recovery copy: ") + error.what());
    }
}

void RecoveryKeeper::discardCopy() {
    // Clearing the flag first keeps later unmodified notifications from queueing another removal.
    // The bump makes a write queued earlier skip itself, so no older copy lands after the removal.
    copyMayExist_ = false;
    ++shared_->generation;
    services_.background.run([shared = shared_] {
        std::lock_guard guard(shared->mutex);
        removeCopy(shared->folder);
    });
}

std::vector<RecoveryKeeper::Found> RecoveryKeeper::findUnownedCopies() const {
    std::vector<Found> found;
    std::error_code error;
    fs::directory_iterator entries(services_.folder, error);
    if (error) {
        return found;
    }
    for (const fs::directory_entry& entry : entries) {
        const fs::path folder = entry.path();
        const std::string name = folder.filename().string();
        // Skips folders still being made, this program's own folder, entries that are not
        // directories, and symlinks.
        if (name.starts_with('.') || folder == fs::path(ownFolder_) || !entry.is_directory(error) ||
            entry.is_symlink(error)) {
            continue;
        }
        // Being able to hold the lock means no running program holds it. The lock stays in the
        // Found entry, so the folder remains claimed until that copy has been dealt with.
        auto lock = std::make_shared<platform::FileLock>((folder / lockFileName).string(), false);
        if (!lock->held()) {
            continue;  // a running program's, or not ours to touch
        }
        Found copy{folder.string(), lock, std::nullopt, 0};
        // A folder without a copy file, or with an about file that cannot be read, is deleted
        // outright rather than offered.
        if (!fs::is_regular_file(folder / copyFileName, error) ||
            !readAbout(folder / aboutFileName, copy.location, copy.time)) {
            fs::remove_all(folder, error);  // a program that ended before its first copy
            continue;
        }
        found.push_back(std::move(copy));
    }
    return found;
}

void RecoveryKeeper::offerUnownedCopies(std::function<void()> done) {
    // The list is shared so that it lives on through the chain of alert callbacks that consume it
    // one entry at a time.
    auto found = std::make_shared<std::vector<Found>>(findUnownedCopies());
    offerNext(std::move(found), std::move(done));
}

void RecoveryKeeper::offerNext(std::shared_ptr<std::vector<Found>> found,
                               std::function<void()> done) {
    // done runs once after the last copy, and at once when there are none.
    if (found->empty()) {
        if (done) {
            done();
        }
        return;
    }
    platform::AlertRequest alert;
    alert.style = platform::AlertStyle::warning;
    alert.title = "Recover Unsaved Work?";
    const Found& copy = found->front();
    alert.message = "Quillmark ended before the changes to \u201c" + titleName(copy.location) +
                    "\u201d were saved. A copy from " + localTimeText(copy.time) +
                    " can be opened as unsaved work, or discarded.";
    alert.buttons = {"Recover", "Discard"};
    alert.escapeButton = 0;  // closing the alert loses nothing
    services_.dialogs.showAlert(std::move(alert), [this, alive = std::weak_ptr<bool>(alive_), found,
                                                   done = std::move(done)](int button) mutable {
        if (!alive.lock()) {
            return;
        }
        // The entry is taken off the front before anything is done with it, so each copy is
        // offered exactly once whatever the answer.
        Found copy = std::move(found->front());
        found->erase(found->begin());
        // Any button other than 0, which is Recover, discards the copy's folder.
        if (button != 0) {
            std::error_code ignored;
            fs::remove_all(copy.folder, ignored);
            offerNext(std::move(found), std::move(done));
            return;
        }
        // Work recovered already is not dropped without a word.
        services_.projectManager.confirmDroppingChanges(
            ProjectManager::Dropping::openingAnother,
            [this, alive, copy, found, done = std::move(done)](bool proceed) mutable {
                if (!alive.lock()) {
                    return;
                }
                // If the user keeps the current work, the folder is left on disk; once its lock is
                // released, a later start can offer it again.
                if (proceed) {
                    recover(copy);
                }
                offerNext(std::move(found), std::move(done));
            });
    });
}

void RecoveryKeeper::recover(const Found& found) {
    const fs::path folder = found.folder;
    try {
        // If opening fails, the folder is left untouched.
        services_.projectManager.loadRecoveredProject((folder / copyFileName).string(),
                                                      found.location);
    } catch (const std::exception& error) {
        services_.projectManager.showAlert("Open Failed",
                                           std::string("Could not open project: ") + error.what());
        return;
    }
    // The copy becomes this program's own until the next one replaces it.
    if (!ownFolder_.empty()) {
        // The bump stops a queued write of the earlier document from overwriting the copy moved in
        // below; the mutex waits for a write that is running.
        ++shared_->generation;
        std::lock_guard guard(shared_->mutex);
        std::error_code error;
        // The copy moves first and then the about file. The old folder is removed only when both
        // moves succeed; after a failure, whatever was not moved stays in it.
        fs::rename(folder / copyFileName, fs::path(ownFolder_) / copyFileName, error);
        if (!error) {
            fs::rename(folder / aboutFileName, fs::path(ownFolder_) / aboutFileName, error);
        }
        if (!error) {
            // Setting the flag means that a later unmodified state removes the adopted copy.
            copyMayExist_ = true;
            fs::remove_all(folder, error);
        }
    }
    log("Recovered unsaved work from: " + (folder / copyFileName).string());
}

}  // namespace quillmark::core
