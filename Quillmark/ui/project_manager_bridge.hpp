// The document controller as the views see it: its change announcements become one Qt signal,
// sent after the announced writes have happened (the views then re-read the controller), and each
// load becomes a signal sent at once.
#pragma once

#include <QObject>
#include <cstddef>

namespace quillmark::core {
class ProjectManager;
}

namespace quillmark::ui {

class ProjectManagerBridge : public QObject {
    Q_OBJECT

  public:
    explicit ProjectManagerBridge(core::ProjectManager& manager, QObject* parent = nullptr);
    ~ProjectManagerBridge() override;

    core::ProjectManager& manager() const { return manager_; }

  signals:
    // Announcements made during one turn of the event loop come out as one signal.
    void changed();
    // A load has replaced the document and emptied the undo history: the edits under way end
    // without a step before anything else can end them.
    void loaded();
    // The running import's progress changed (sent at once; `changed` is not sent for it).
    void importProgressChanged();

  private:
    void announce();

    core::ProjectManager& manager_;
    std::size_t observerId_ = 0;
    std::size_t loadObserverId_ = 0;
    bool pending_ = false;
};

}  // namespace quillmark::ui
