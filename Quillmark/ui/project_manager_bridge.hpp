// The document controller as the views see it: its change announcements become one Qt signal,
// sent after the announced writes have happened (the views then re-read the controller).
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

  private:
    void announce();

    core::ProjectManager& manager_;
    std::size_t observerId_ = 0;
    bool pending_ = false;
};

}  // namespace quillmark::ui
