/*
 * Builds the export sheet and keeps it in step with the bound export status. refresh() maps the
 * status kind to one of three icon pages, a title, a message and the set of visible buttons, and
 * the owner calls it whenever the status changes. Done and OK, and reject() once a result shows,
 * only write false to the bound exporting flag; the presenting window hides the sheet when it sees
 * that flag false. Show in Folder starts an asynchronous reveal through the workspace. While it
 * runs, revealing_ ties together the disabled button, the held focus and the busy cursor, and
 * revealEnded() clears all three.
 */
#include "Quillmark/shell/export_progress_view.hpp"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "Quillmark/platform/workspace.hpp"
#include "Quillmark/shell/not_opened_alert.hpp"
#include "Quillmark/ui/symbol_images.hpp"
#include "Quillmark/ui/view_style.hpp"

namespace quillmark::shell {

namespace {

using Kind = core::ExportStatus::Kind;

// Both symbol pixmaps are drawn this many logical pixels high, and the icon stack is fixed to the
// same height, so all three pages take the same room.
constexpr int symbolSize = 60;

// Makes a centred label holding one symbol pixmap; ratio is passed on to ui::symbolPixmap, and the
// callers give it the sheet's devicePixelRatioF().
QLabel* symbolLabel(ui::Symbol symbol, const QColor& color, qreal ratio, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setAlignment(Qt::AlignCenter);
    label->setPixmap(ui::symbolPixmap(symbol, symbolSize, color, ratio));
    return label;
}

}  // namespace

// Every widget is created in the initialiser list with this as its parent, so Qt deletes them with
// the sheet. The constructor only lays them out and wires them, and it ends with refresh() so the
// first show already matches the status.
ExportProgressView::ExportProgressView(ui::Binding<bool> isExporting,
                                       ui::Binding<core::ExportStatus> exportStatus,
                                       platform::Workspace& workspace, QWidget* parent)
    : QDialog(parent),
      isExporting_(std::move(isExporting)),
      exportStatus_(std::move(exportStatus)),
      workspace_(workspace),
      icon_(new QStackedWidget(this)),
      title_(new QLabel(this)),
      message_(new QLabel(this)),
      showInFolderButton_(new QPushButton(tr("Show in Folder"), this)),
      doneButton_(new QPushButton(tr("Done"), this)),
      okButton_(new QPushButton(tr("OK"), this)) {
    setObjectName("exportProgressSheet");
    setWindowTitle(tr("Export Font"));
    // Window-modal: it blocks input to its parent window only, not to the whole application.
    setWindowModality(Qt::WindowModal);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(20);
    layout->setContentsMargins(30, 30, 30, 30);
    // The sheet takes exactly its layout's size and cannot be resized by hand; when the message
    // changes length, the sheet grows or shrinks to fit it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Icon by status: spinner (page 0), tick (1), cross (2), each 60 high.
    auto* spinnerFrame = new QWidget(icon_);
    auto* spinnerLayout = new QHBoxLayout(spinnerFrame);
    spinnerLayout->setContentsMargins(0, 0, 0, 0);
    auto* spinner = new QProgressBar(spinnerFrame);
    // A 0..0 range makes QProgressBar show a busy indicator instead of a percentage.
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedWidth(150);
    spinnerLayout->addWidget(spinner, 0, Qt::AlignCenter);
    // The order of these addWidget calls fixes the page indices refresh() uses: spinner 0, tick 1,
    // cross 2.
    icon_->addWidget(spinnerFrame);
    icon_->addWidget(symbolLabel(ui::Symbol::checkmarkCircleFill, ui::style::success,
                                 devicePixelRatioF(), icon_));
    icon_->addWidget(
        symbolLabel(ui::Symbol::xmarkCircleFill, ui::style::failure, devicePixelRatioF(), icon_));
    // The 400 width matches the title and message labels, so all rows share one column.
    icon_->setFixedSize(400, symbolSize);
    layout->addWidget(icon_, 0, Qt::AlignHCenter);

    title_->setFont(ui::style::font(ui::style::TextStyle::title));
    title_->setAlignment(Qt::AlignCenter);
    title_->setFixedWidth(400);
    layout->addWidget(title_, 0, Qt::AlignHCenter);

    message_->setAlignment(Qt::AlignCenter);
    message_->setWordWrap(true);
    // Plain text, so a path or error text holding angle brackets or ampersands is shown as written
    // rather than read as markup.
    message_->setTextFormat(Qt::PlainText);
    // Mouse selection lets the user copy the written path or the error text.
    message_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    message_->setForegroundRole(ui::style::secondaryLabelRole);
    message_->setFixedWidth(400);
    message_->setContentsMargins(16, 0, 16, 0);
    layout->addWidget(message_, 0, Qt::AlignHCenter);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->setContentsMargins(0, 8, 0, 0);
    buttons->addStretch(1);
    buttons->addWidget(showInFolderButton_);
    buttons->addWidget(doneButton_);
    buttons->addWidget(okButton_);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    // An auto-default button becomes the default while it has the focus, so Return would press
    // whichever button was last focused; the defaults are set explicitly in refresh() instead.
    for (QPushButton* button : {showInFolderButton_, doneButton_, okButton_}) {
        button->setAutoDefault(false);
    }
    showInFolderButton_->setObjectName("showInFolderButton");
    doneButton_->setObjectName("doneButton");
    okButton_->setObjectName("okButton");

    connect(showInFolderButton_, &QPushButton::clicked, this, [this] {
        // The status is read at the time of the click, so the path is the one of the export that
        // just ended; a click in any other state does nothing.
        const core::ExportStatus status = exportStatus_.get();
        if (status.kind == Kind::success) {
            showInFolder(status.text);
        }
    });
    connect(doneButton_, &QPushButton::clicked, this, &ExportProgressView::finish);
    connect(okButton_, &QPushButton::clicked, this, &ExportProgressView::finish);

    refresh();
}

// Each Kind is handled and there is no default branch: a value outside the enumerators leaves the
// icon and the title as they were.
void ExportProgressView::refresh() {
    const Kind kind = exportStatus_.get().kind;
    switch (kind) {
        case Kind::success:
            icon_->setCurrentIndex(1);
            title_->setText(tr("Export Complete!"));
            break;
        case Kind::failed:
            icon_->setCurrentIndex(2);
            title_->setText(tr("Export Failed"));
            break;
        case Kind::preparing:
            icon_->setCurrentIndex(0);
            title_->setText(tr("Preparing Export..."));
            break;
        case Kind::exporting:
            icon_->setCurrentIndex(0);
            title_->setText(tr("Generating Font..."));
            break;
    }
    message_->setText(QString::fromStdString(statusMessage()));
    showInFolderButton_->setVisible(kind == Kind::success);
    // Enabled follows revealing_, so a refresh during a running reveal keeps the button disabled.
    showInFolderButton_->setEnabled(!revealing_);
    doneButton_->setVisible(kind == Kind::success);
    okButton_->setVisible(kind == Kind::failed);
    // On success Return presses Show in Folder and on failure it presses OK; while the export runs
    // no button is visible or default.
    showInFolderButton_->setDefault(kind == Kind::success);
    okButton_->setDefault(kind == Kind::failed);
}

// Builds the line under the title. The preparing and exporting cases read fontName_ and
// outputFormat_, so these must be set before refresh(). For example, with fontName_ "Hand",
// preparing gives "Preparing font data for Hand". On success status.text is the path; on failure
// it is shown as it is.
std::string ExportProgressView::statusMessage() const {
    const core::ExportStatus status = exportStatus_.get();
    switch (status.kind) {
        case Kind::success:
            return tr("Font successfully exported to:\n").toStdString() + status.text;
        case Kind::failed:
            return status.text;
        case Kind::preparing:
            return tr("Preparing font data for ").toStdString() + fontName_;
        case Kind::exporting:
            return tr("Creating ").toStdString() + outputFormat_ + tr(" file...").toStdString();
    }
    // Reached only for a kind outside the enumerators, which then gets an empty message.
    return {};
}

// An empty path, or a call while a reveal is running, returns at once, so repeated clicks start
// only one reveal.
void ExportProgressView::showInFolder(const std::string& path) {
    if (path.empty() || revealing_) {
        return;
    }
    revealing_ = true;
    // A disabled button gives its focus to the next one (Done), where a second Space would close
    // the sheet: the sheet holds the focus in its place until the attempt ends.
    const bool hadFocus = showInFolderButton_->hasFocus();
    if (hadFocus) {
        setFocus(Qt::OtherFocusReason);
    }
    showInFolderButton_->setEnabled(false);
    setCursor(Qt::BusyCursor);
    // The folder is worked out now so that the alert can name it when the reveal ends.
    const QString folder = QFileInfo(QString::fromStdString(path)).absolutePath();
    // The sheet may be deleted before the workspace calls back; the QPointer is then null, and the
    // callback does nothing.
    workspace_.revealFile(path, [self = QPointer<ExportProgressView>(this), folder,
                                 hadFocus](const platform::Workspace::Outcome& outcome) {
        if (self) {
            self->revealEnded(outcome, folder, hadFocus);
        }
    });
}

// Undoes each step showInFolder took: it clears the flag, enables the button, gives back the focus
// and removes the busy cursor.
void ExportProgressView::revealEnded(const platform::Workspace::Outcome& outcome,
                                     const QString& folder, bool hadFocus) {
    revealing_ = false;
    showInFolderButton_->setEnabled(true);
    // The focus goes back to the button only while the sheet itself still holds it; if the user
    // moved it elsewhere in the meantime, it stays there.
    if (hadFocus && focusWidget() == this) {
        showInFolderButton_->setFocus(Qt::OtherFocusReason);
    }
    unsetCursor();
    // Any outcome that was not taken raises the alert. The alert carries the folder path, so the
    // user can find the font by hand, and notOpenedReason is given a sentence for when nothing can
    // open a folder.
    if (!outcome.wasTaken()) {
        showNotOpenedAlert(
            this, QStringLiteral("folderNotShownAlert"), tr("Could Not Show the Folder"),
            notOpenedReason(outcome, tr("Nothing on this computer can open a folder.")),
            tr("The font is in:\n") + folder);
    }
}

// True in the two final states, false while the export is preparing or running.
bool ExportProgressView::resultShown() const {
    const Kind kind = exportStatus_.get().kind;
    return kind == Kind::success || kind == Kind::failed;
}

// Only clears the bound exporting flag; the window that watches that flag is what hides the sheet.
void ExportProgressView::finish() {
    isExporting_.set(false);
}

// This does not call QDialog::reject, so Escape and the close button leave the sheet open while
// the export runs.
void ExportProgressView::reject() {
    if (resultShown()) {
        finish();
    }
}

}  // namespace quillmark::shell
