/*
 * Shows messages in modal Qt boxes, converting their Windows-1252 texts for display. A box holds
 * its caller in exec() until it is closed, and the two questions return whether the affirmative
 * button closed it. errorReport joins the error parts: describeError words the error, errorLog()
 * stores it, and ErrorDialog shows it with the log's place or the reason for a refusal.
 */
#include "platform/widgets/qt_message_service.h"

#include "platform/text/cp1252.h"
#include "platform/widgets/error_description.h"
#include "platform/widgets/error_dialog.h"
#include "platform/widgets/error_log.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace quivanel::widgets {

using text::fromCp1252;

namespace {

// Texts carry names the user typed and paths: shown as they are, never read as markup.
void showAsTyped(QMessageBox& box) { box.setTextFormat(Qt::PlainText); }

}  // namespace

void QtMessageService::plain(const std::string& text) {
    QMessageBox box(QMessageBox::NoIcon, fromCp1252(applicationTitle()), fromCp1252(text), QMessageBox::Ok,
                    QApplication::activeWindow());
    showAsTyped(box);
    box.exec();
}

void QtMessageService::warning(const std::string& title, const std::string& text) {
    QMessageBox box(QMessageBox::Warning, fromCp1252(warningCaption(title)), fromCp1252(text), QMessageBox::Ok);
    showAsTyped(box);
    box.exec();
}

bool QtMessageService::confirm(const std::string& text) {
    QMessageBox box(QMessageBox::Question, fromCp1252(applicationTitle()), fromCp1252(text),
                    QMessageBox::Ok | QMessageBox::Cancel, QApplication::activeWindow());
    showAsTyped(box);
    box.setDefaultButton(QMessageBox::Ok);
    // Qt takes Cancel as the escape button, so Esc or closing the box also gives false.
    return box.exec() == QMessageBox::Ok;
}

bool QtMessageService::question(const std::string& text) {
    QMessageBox box(QMessageBox::Question, fromCp1252(applicationTitle()), fromCp1252(text),
                    QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
    // The captions are set by hand so that they are Portuguese whether or not a Qt translation is
    // loaded; the ampersand marks the shortcut letter.
    box.button(QMessageBox::Yes)->setText(fromCp1252("&Sim"));
    box.button(QMessageBox::No)->setText(fromCp1252("&N\xE3o"));
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    showAsTyped(box);
    return box.exec() == QMessageBox::Yes;
}

void QtMessageService::errorReport(const std::exception& error) {
    const auto description = describeError(error);
    if (!description) return;
    // Logged before the dialog opens, so the entry does not depend on the user closing it.
    const bool logged = errorLog().append(*description);
    ErrorDialog dialog(*description, logged ? errorLog().file() : std::filesystem::path(), QApplication::activeWindow());
    // refusal() speaks of the append just made. After any other failure it is empty, and the
    // dialog, given an empty path, mentions no log.
    if (const std::string refusal = errorLog().refusal(); !refusal.empty()) dialog.setLogNotice(refusal);
    dialog.exec();
}

}  // namespace quivanel::widgets
