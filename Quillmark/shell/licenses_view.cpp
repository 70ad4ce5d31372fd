/*
 * Builds a fixed-size, window-modal sheet: a header with the title, subtitle and Done, over either
 * the read-only license text or a warning that it could not be loaded. loadLicenseText() decides
 * which of the two, once, at construction. The loader is static, so the text can be read and
 * checked without building the dialog.
 */
#include "Quillmark/shell/licenses_view.hpp"

#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringDecoder>
#include <QStyle>
#include <QVBoxLayout>

#include "Quillmark/ui/view_style.hpp"

namespace quillmark::shell {

std::optional<QString> LicensesView::loadLicenseText(
    const std::optional<std::filesystem::path>& licenseFile) {
    // No path at all gives the same result as a file that cannot be read.
    if (!licenseFile) {
        return std::nullopt;
    }
    // decodeName turns the path's 8-bit native name into the QString that QFile takes.
    QFile file(QFile::decodeName(licenseFile->c_str()));
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    // A read that fails partway gives nothing, never a partial text.
    if (file.error() != QFileDevice::NoError) {
        return std::nullopt;
    }
    // The whole buffer is decoded in one stateless pass; any invalid byte sequence sets
    // hasError(), and then the whole text is refused rather than shown with replacement
    // characters.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        return std::nullopt;
    }
    return text;
}

LicensesView::LicensesView(std::optional<std::filesystem::path> licenseFile, QWidget* parent)
    : QDialog(parent) {
    setObjectName("licensesSheet");
    setWindowTitle(tr("Third-Party Software Licenses"));
    setWindowModality(Qt::WindowModal);
    // The 700 by 600 size does not follow the content; the text view scrolls instead.
    setFixedSize(700, 600);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* header = new QWidget(this);
    header->setAutoFillBackground(true);
    header->setBackgroundRole(QPalette::Button);
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(16, 16, 16, 16);
    auto* headings = new QVBoxLayout;
    headings->setSpacing(4);
    auto* title = new QLabel(tr("Third-Party Software Licenses"), header);
    title->setObjectName("licensesTitle");
    title->setFont(ui::style::font(ui::style::TextStyle::title));
    auto* subtitle =
        new QLabel(tr("Quillmark includes the following open-source components"), header);
    subtitle->setFont(ui::style::font(ui::style::TextStyle::callout));
    subtitle->setForegroundRole(ui::style::secondaryLabelRole);
    headings->addWidget(title);
    headings->addWidget(subtitle);
    headerLayout->addLayout(headings);
    headerLayout->addStretch(1);
    auto* done = new QPushButton(tr("Done"), header);
    // As the default button, Done is pressed by Return anywhere in the sheet and closes it through
    // accept().
    done->setDefault(true);
    headerLayout->addWidget(done);
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(header);

    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    layout->addWidget(divider);

    // The file is read only here; the sheet never reloads it while open.
    if (const std::optional<QString> text = loadLicenseText(licenseFile)) {
        textView_ = new QPlainTextEdit(this);
        textView_->setObjectName("licenseText");
        textView_->setReadOnly(true);
        // Selectable and copyable, but keys (Return among them) go on to the sheet.
        textView_->setTextInteractionFlags(Qt::TextSelectableByMouse);
        textView_->setFont(ui::style::monospacedFont(ui::style::TextStyle::callout));
        // Long lines wrap at the sheet's width: the notices scroll only vertically.
        textView_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        // The scroll bar is always on, so its width never makes the wrapped text reflow.
        textView_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        textView_->setFrameShape(QFrame::NoFrame);
        textView_->document()->setDocumentMargin(16);
        textView_->setPlainText(*text);
        layout->addWidget(textView_, 1);
    } else {
        auto* missing = new QWidget(this);
        auto* missingLayout = new QVBoxLayout(missing);
        missingLayout->setSpacing(12);
        missingLayout->setContentsMargins(16, 16, 16, 16);
        missingLayout->addStretch(1);
        auto* symbol = new QLabel(missing);
        // The current style's standard warning icon, at 40 by 40.
        symbol->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(40, 40));
        symbol->setAlignment(Qt::AlignCenter);
        auto* message = new QLabel(tr("Unable to load license information"), missing);
        message->setObjectName("licenseMissing");
        message->setAlignment(Qt::AlignCenter);
        message->setForegroundRole(ui::style::secondaryLabelRole);
        missingLayout->addWidget(symbol);
        missingLayout->addWidget(message);
        missingLayout->addStretch(1);
        layout->addWidget(missing, 1);
    }
}

}  // namespace quillmark::shell
