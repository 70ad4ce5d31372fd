// The sidebar's box of pre-export findings that need attention (critical and warning), each with
// its one-click fix when it has one. Takes no space when there is nothing to show.
#pragma once

#include <QFrame>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "Quillmark/core/document/export_warning.hpp"

class QVBoxLayout;

namespace quillmark::ui {
class ProjectManagerBridge;
}  // namespace quillmark::ui

namespace quillmark::shell {

class ExportWarningsView : public QFrame {
    Q_OBJECT

  public:
    explicit ExportWarningsView(ui::ProjectManagerBridge& projectManager,
                                QWidget* parent = nullptr);

    // Runs the checks again and shows their current findings.
    void refresh();

  private:
    // What a row shows of a finding (its id is new at every check).
    using Shown = std::tuple<std::string, std::string, core::ExportWarning::Severity,
                             std::optional<core::ExportWarning::FixAction>>;

    ui::ProjectManagerBridge& projectManager_;
    QVBoxLayout* rows_;
    // The findings the rows show; none before the first refresh.
    std::optional<std::vector<Shown>> shown_;
};

}  // namespace quillmark::shell
