/*
 * Shows Qt file dialogs and message boxes for the Dialogs interface without blocking. Each call
 * builds a dialog that deletes itself on close, connects its finished signal to a handler that
 * turns the result into the completion's value, and opens it. A save panel shares one SaveChoice
 * between its accept override, its format popup and its finished handler, so the extension shown,
 * the one enforced before the replace question and the one on the returned path agree.
 */
#include "Quillmark/platform/qt/qt_dialogs.hpp"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <algorithm>
#include <memory>
#include <utility>

#include "Quillmark/platform/qt/alert_labels.hpp"
#include "Quillmark/platform/qt/colour_symbol_text.hpp"

namespace quillmark::platform::qt {

namespace {

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

// Builds a filter such as "Fonts (*.svg *.otf)" from a title and extensions given without dots.
QString nameFilter(const QString& title, const std::vector<std::string>& extensions) {
    QStringList patterns;
    for (const std::string& extension : extensions)
        patterns << QStringLiteral("*.") + qs(extension);
    return title + QStringLiteral(" (") + patterns.join(' ') + QStringLiteral(")");
}

// The panel starts in the folder asked for, or in the home folder when none is given or it is
// gone, never in the process's working folder.
void setUpFileDialog(QFileDialog* dialog, QWidget* window, const char* objectName,
                     const std::string& folder) {
    dialog->setObjectName(QString::fromLatin1(objectName));
    // The dialog deletes itself once closed, so nothing else owns it after open().
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // With a window the panel blocks only that window; without one, it blocks the whole
    // application.
    dialog->setWindowModality(window != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
    const QString start = qs(folder);
    dialog->setDirectory(!start.isEmpty() && QFileInfo(start).isDir() ? start : QDir::homePath());
}

// The dialog's name field (only the widget-based dialog has one).
QLineEdit* nameField(QFileDialog* dialog) {
    // Looked up by the object name Qt's widget dialog gives its name field; null when there is no
    // such widget.
    return dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}

// The extension a save panel enforces, and the ones a popup change may swap out.
struct SaveChoice {
    // Extensions a typed name may already carry, and that a format change swaps out.
    std::vector<std::string> known;
    std::string extension;
    int index = -1;  // the popup's selection; -1 without a popup

    // Without a popup an allowed extension the user typed stays; otherwise the chosen one is put
    // on.
    std::string enforce(const std::string& name) const {
        // Example without a popup, with known {"svg", "otf"}: "a.otf" is kept as typed, while "a"
        // becomes "a.svg" when extension is "svg".
        if (index < 0) {
            for (const std::string& allowed : known) {
                if (withExtension(name, allowed) == name) return name;
            }
        }
        // With a popup at "otf" and known {"ttf", "otf"}, "a.ttf" becomes "a.otf"; an empty
        // extension leaves the name unchanged.
        return withExtension(name, extension, known);
    }
};

// A save dialog that puts the enforced extension on the typed name before accepting, so the
// replace-existing-file question is asked about the file that will really be written.
class SavePanel : public QFileDialog {
  public:
    SavePanel(QWidget* parent, const QString& caption, std::shared_ptr<SaveChoice> choice)
        : QFileDialog(parent, caption), choice_(std::move(choice)) {}

    void accept() override {
        QLineEdit* field = nameField(this);
        // An empty field is left for the base accept to handle; the rewrite has to come before
        // that call because the base accept reads the field's text.
        if (field != nullptr && !field->text().isEmpty()) {
            field->setText(QString::fromStdString(choice_->enforce(field->text().toStdString())));
        }
        QFileDialog::accept();
    }

  private:
    std::shared_ptr<SaveChoice> choice_;
};

QMessageBox::Icon iconFor(AlertStyle style) {
    switch (style) {
        case AlertStyle::informational:
            return QMessageBox::Information;
        case AlertStyle::warning:
            return QMessageBox::Warning;
        case AlertStyle::critical:
            return QMessageBox::Critical;
    }
    return QMessageBox::Information;
}

}  // namespace

QtDialogs::QtDialogs(QWidget* window) : window_(window) {}

void QtDialogs::setWindow(QWidget* window) {
    // Read at each show, so only dialogs opened afterwards use the new window.
    window_ = window;
}

void QtDialogs::showOpenPanel(OpenPanelRequest request, OpenCompletion completion) {
    auto* dialog = new QFileDialog(window_, qs(request.message));
    setUpFileDialog(dialog, window_, "quillmarkOpenPanel", request.folder);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(request.allowsMultipleSelection ? QFileDialog::ExistingFiles
                                                        : QFileDialog::ExistingFile);
    // Without extensions no filter is set and any file may be chosen.
    if (!request.allowedExtensions.empty()) {
        dialog->setNameFilter(nameFilter(qs(request.kindName), request.allowedExtensions));
    }
    // The dialog is the connection's context, so the handler goes away with it; finished fires
    // however the panel closes.
    QObject::connect(dialog, &QDialog::finished, dialog,
                     [dialog, completion = std::move(completion)](int result) {
                         if (result != QDialog::Accepted) return completion(std::nullopt);
                         std::vector<std::string> paths;
                         for (const QString& file : dialog->selectedFiles()) {
                             paths.push_back(QFileInfo(file).absoluteFilePath().toStdString());
                         }
                         completion(std::move(paths));
                     });
    // open() returns at once; the completion runs later from the finished handler.
    dialog->open();
}

void QtDialogs::showSavePanel(SavePanelRequest request, SaveCompletion completion) {
    // Shared by the panel's accept, the popup handler and the finished handler, and kept alive by
    // whichever of them outlives the others.
    auto choice = std::make_shared<SaveChoice>();
    auto* dialog = new SavePanel(window_, qs(request.message), choice);
    setUpFileDialog(dialog, window_, "quillmarkSavePanel", request.folder);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    // The widget-based dialog: it has room for the popup, and its accept() puts the extension on
    // before the replace question.
    dialog->setOption(QFileDialog::DontUseNativeDialog);

    // A popup with no options counts as none, and the panel falls back to allowedExtensions.
    if (request.formatPopup && !request.formatPopup->options.empty()) {
        const FormatPopup& popup = *request.formatPopup;
        for (const FormatOption& option : popup.options) choice->known.push_back(option.extension);
        // Clamped into range: with three options, 5 selects 2 and -1 selects 0.
        choice->index =
            std::clamp(popup.selectedIndex, 0, static_cast<int>(popup.options.size()) - 1);
        choice->extension = popup.options[static_cast<std::size_t>(choice->index)].extension;

        auto* label = new QLabel(qs(popup.label), dialog);
        auto* combo = new QComboBox(dialog);
        combo->setObjectName(QStringLiteral("quillmarkFormatPopup"));
        for (const FormatOption& option : popup.options) combo->addItem(qs(option.title));
        combo->setCurrentIndex(choice->index);
        // The label and popup are placed in a new row under the dialog's own grid; with any other
        // layout they are not added to it.
        if (auto* grid = qobject_cast<QGridLayout*>(dialog->layout())) {
            int row = grid->rowCount();
            grid->addWidget(label, row, 0);
            grid->addWidget(combo, row, 1);
        }
        // One format control: the popup picks the format and the filter follows it, so the
        // dialog's own file-type list would only repeat it.
        for (const char* own : {"fileTypeCombo", "fileTypeLabel"}) {
            if (auto* widget = dialog->findChild<QWidget*>(QString::fromLatin1(own))) {
                widget->hide();
            }
        }
        // Copied for the handler because the request is destroyed when this call returns.
        std::vector<FormatOption> options = popup.options;
        QObject::connect(
            combo, &QComboBox::currentIndexChanged, dialog, [dialog, choice, options](int index) {
                // Guards against -1, which the combo reports when it has no current item.
                if (index < 0 || index >= static_cast<int>(options.size())) return;
                const FormatOption& option = options[static_cast<std::size_t>(index)];
                choice->index = index;
                choice->extension = option.extension;
                // The filter lists only the chosen format, and the typed name follows it:
                // "font.ttf" becomes "font.otf" when "otf" is picked and "ttf" is known.
                dialog->setNameFilter(nameFilter(qs(option.title), {option.extension}));
                if (QLineEdit* field = nameField(dialog)) {
                    field->setText(qs(withExtension(field->text().toStdString(), option.extension,
                                                    choice->known)));
                }
            });
        dialog->setNameFilter(nameFilter(
            qs(popup.options[static_cast<std::size_t>(choice->index)].title), {choice->extension}));
    } else if (!request.allowedExtensions.empty()) {
        // Without a popup the first allowed extension is the one appended, while known lets a name
        // that already ends in any allowed extension keep it.
        choice->known = request.allowedExtensions;
        choice->extension = request.allowedExtensions.front();
        dialog->setNameFilter(nameFilter(qs(request.kindName), request.allowedExtensions));
    }
    // The suggested name gets the extension up front, so "Untitled" with "otf" shows as
    // "Untitled.otf"; with no extensions it stays as given.
    dialog->selectFile(qs(withExtension(request.suggestedName, choice->extension, choice->known)));

    QObject::connect(dialog, &QDialog::finished, dialog,
                     [dialog, choice, completion = std::move(completion)](int result) {
                         // An accepted panel with no selected file is reported as cancelled too.
                         QStringList files = dialog->selectedFiles();
                         if (result != QDialog::Accepted || files.isEmpty())
                             return completion(std::nullopt);
                         // Enforced again on the absolute path, because accept rewrites the name
                         // field only when that field exists and is not empty.
                         std::string path = choice->enforce(
                             QFileInfo(files.front()).absoluteFilePath().toStdString());
                         completion(SavePanelResult{path, choice->index});
                     });
    dialog->open();
}

void QtDialogs::showAlert(AlertRequest request, AlertCompletion completion) {
    auto* box = new QMessageBox(window_);
    box->setObjectName(QStringLiteral("quillmarkAlert"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(window_ != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
    box->setIcon(iconFor(request.style));
    box->setText(qs(request.title));
    // The informative text is set before the labels are looked up, since its label exists only
    // once there is such text.
    box->setInformativeText(qs(request.message));
    // Texts are plain (a file name like "<b>.svg" shows as typed); their symbols keep their colour.
    const AlertLabels labels = alertLabels(*box);
    for (QLabel* shown : {labels.text, labels.informativeText}) {
        if (shown != nullptr) {
            // Plain format is set first, so showSymbolsInColour does not take the label for rich
            // text and can convert its symbols while escaping the rest.
            shown->setTextFormat(Qt::PlainText);
            showSymbolsInColour(*shown);
        }
    }
    if (request.buttons.empty()) request.buttons.push_back("OK");

    auto buttons = std::make_shared<std::vector<QPushButton*>>();
    for (std::size_t i = 0; i < request.buttons.size(); ++i) {
        // The first button takes the accept role and every other button the reject role.
        auto role = i == 0 ? QMessageBox::AcceptRole : QMessageBox::RejectRole;
        buttons->push_back(box->addButton(qs(request.buttons[i]), role));
    }
    box->setDefaultButton(buttons->front());
    // Escape answers "Cancel" when there is one, else the last button (the only one for OK).
    QPushButton* escape = buttons->back();
    for (std::size_t i = 0; i < request.buttons.size(); ++i) {
        // When several buttons are named "Cancel", the last of them becomes the escape button.
        if (request.buttons[i] == "Cancel") escape = (*buttons)[i];
    }
    box->setEscapeButton(escape);

    QObject::connect(box, &QDialog::finished, box,
                     [box, buttons, escape, completion = std::move(completion)](int) {
                         // A box closed without a recorded click answers as the escape button.
                         QAbstractButton* clicked = box->clickedButton();
                         if (clicked == nullptr) clicked = escape;
                         auto it = std::find(buttons->begin(), buttons->end(), clicked);
                         // Example: buttons {"Save", "Cancel", "Don't Save"} closed with no click
                         // give 1, the Cancel index; a button not in the list gives the last
                         // index.
                         int index = it == buttons->end() ? static_cast<int>(buttons->size()) - 1
                                                          : static_cast<int>(it - buttons->begin());
                         completion(index);
                     });
    box->open();
}

}  // namespace quillmark::platform::qt
