// The sheet that shows the notices of the open-source components shipped with the application,
// read from THIRD_PARTY_LICENSES.txt among the resources; Done (or Return) closes it.
#pragma once

#include <QDialog>
#include <QString>
#include <filesystem>
#include <optional>

class QPlainTextEdit;

namespace quillmark::shell {

class LicensesView : public QDialog {
    Q_OBJECT

  public:
    // licenseFile: where the notices are, or nothing when the resources hold none.
    explicit LicensesView(std::optional<std::filesystem::path> licenseFile,
                          QWidget* parent = nullptr);

    // The whole file as UTF-8 text; nothing when it is absent, unreadable or not valid UTF-8.
    static std::optional<QString> loadLicenseText(
        const std::optional<std::filesystem::path>& licenseFile);

    // The notices' text view, or nullptr when the warning is shown instead.
    QPlainTextEdit* textView() const { return textView_; }

  private:
    QPlainTextEdit* textView_ = nullptr;
};

}  // namespace quillmark::shell
