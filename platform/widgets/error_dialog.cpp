/*
 * Builds the error window from top to bottom: icon and sentence, details box, log notice, buttons.
 * The widgets themselves hold the texts: sentence(), details() and logNotice() read them back, and
 * report() joins the first two for the clipboard when the copy button is pressed. setLogNotice can
 * replace the notice after construction, and an empty notice hides its label.
 */
#include "platform/widgets/error_dialog.h"

#include "platform/text/cp1252.h"
#include "platform/widgets/message_service.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace quivanel::widgets {

namespace {

QString logNoticeFor(const std::filesystem::path& logFile) {
    // The empty string returned here is what makes the constructor hide the notice label.
    if (logFile.empty()) return {};
    // The path travels as UTF-16, so a folder name that Windows-1252 cannot hold is still shown
    // correctly.
    return QStringLiteral("Este erro foi registrado para o suporte em %1")
        .arg(QDir::toNativeSeparators(QString::fromStdU16String(logFile.u16string())));
}

}  // namespace

ErrorDialog::ErrorDialog(const ErrorDescription& description, const std::filesystem::path& logFile, QWidget* parent)
    : QDialog(parent), sentence_(new QLabel(text::fromCp1252(description.sentence))),
      logNotice_(new QLabel(logNoticeFor(logFile))), details_(new QPlainTextEdit(text::fromCp1252(description.details))) {
    setWindowTitle(text::fromCp1252(applicationTitle()));
    // A screen reader announces the dialog with what happened, not only with its title.
    setAccessibleDescription(sentence_->text());

    auto* icon = new QLabel;
    // Size and picture come from the style, so the icon matches the one in the platform's message
    // boxes.
    const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, this).pixmap(size, size));
    icon->setAlignment(Qt::AlignTop);
    // The sentence may quote what the user typed or a server's text: never markup.
    sentence_->setTextFormat(Qt::PlainText);
    logNotice_->setTextFormat(Qt::PlainText);
    sentence_->setWordWrap(true);
    sentence_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A word-wrapped label can be squeezed into a tall, narrow column; the minimum width prevents
    // that.
    sentence_->setMinimumWidth(360);
    auto* top = new QHBoxLayout;
    top->addWidget(icon);
    top->addWidget(sentence_, 1);

    details_->setReadOnly(true);
    details_->setVisible(!description.details.empty());
    details_->setAccessibleName(QStringLiteral("Detalhes"));
    logNotice_->setWordWrap(true);
    logNotice_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    logNotice_->setVisible(!logNotice_->text().isEmpty());

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    // A button with ActionRole does not emit accepted, so copying leaves the dialog open and only
    // OK accepts it.
    auto* copy = buttons->addButton(QStringLiteral("Copiar"), QDialogButtonBox::ActionRole);
    connect(copy, &QPushButton::clicked, this, [this] { QApplication::clipboard()->setText(report()); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    // Installing the layout on the dialog makes the dialog the parent, and so the owner, of the
    // widgets added below, which were created without one.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(details_, 1);
    layout->addWidget(logNotice_);
    layout->addWidget(buttons);
}

QString ErrorDialog::sentence() const { return sentence_->text(); }

QString ErrorDialog::details() const { return details_->toPlainText(); }

QString ErrorDialog::logNotice() const { return logNotice_->text(); }

void ErrorDialog::setLogNotice(const std::string& notice) {
    logNotice_->setText(text::fromCp1252(notice));
    logNotice_->setVisible(!notice.empty());
}

QString ErrorDialog::report() const {
    return details().isEmpty() ? sentence() : sentence() + QStringLiteral("\n\n") + details();
}

}  // namespace quivanel::widgets
