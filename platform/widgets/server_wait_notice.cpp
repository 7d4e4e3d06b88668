/*
 * Builds the wait dialog and turns every attempt to dismiss it into a single signal, leaving the
 * owner to take the dialog down.
 */
#include "platform/widgets/server_wait_notice.h"

#include "platform/text/cp1252.h"
#include "platform/widgets/message_service.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quivanel::widgets {

ServerWaitNotice::ServerWaitNotice(QWidget* parent)
    : QDialog(parent), text_(new QLabel(text::fromCp1252("Aguardando resposta do servidor\x85"))),
      cancel_(new QPushButton(QStringLiteral("Cancelar"))) {
    setWindowTitle(text::fromCp1252(applicationTitle()));
    setWindowModality(Qt::ApplicationModal);
    setAccessibleDescription(text_->text());
    // Keys typed for the window before the notice came must not press it.
    cancel_->setAutoDefault(false);
    auto* buttons = new QDialogButtonBox;
    buttons->addButton(cancel_, QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &ServerWaitNotice::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    layout->addWidget(buttons);
}

QString ServerWaitNotice::text() const { return text_->text(); }

void ServerWaitNotice::reject() {
    // The disabled button doubles as the record that a cancel was requested: a second Esc finds it
    // disabled and emits nothing. QDialog::reject() is deliberately not called, as it would hide
    // the notice.
    if (!cancel_->isEnabled()) return;
    cancel_->setEnabled(false);
    emit cancelRequested();
}

}  // namespace quivanel::widgets
