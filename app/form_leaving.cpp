// Leaving the window: "&Sair", closing it, or a termination signal, which leaves as "&Sair" does
// without waiting on a box beyond a few seconds.
#include "app/form_formulas.h"

#include "app/recovery_file.h"
#include "data/udm.h"
#include "platform/widgets/error_log.h"
#include "platform/widgets/message_service.h"
#include "platform/widgets/reporting_application.h"
#include "platform/widgets/trace_categories.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QTimer>

#include <chrono>
#include <filesystem>
#include <vector>

namespace quivanel::app {
namespace {

constexpr const char* kDiscardQuestion =
    "As altera\xE7\xF5" "es do fornecedor n\xE3o foram gravadas. Sair e descart\xE1-las?";
// A signal (a logout, a shutdown) waits this long at most on the leaving question; the system
// ends a program that does not go within a few seconds more.
constexpr auto kSignalAnswerTime = std::chrono::seconds(3);
constexpr auto kSignalWatchInterval = std::chrono::milliseconds(20);

// Not inside another handler, a modal box or a handler's wait: where leaving can begin.
bool atTopLevel() {
    auto* app = qobject_cast<widgets::ReportingApplication*>(QCoreApplication::instance());
    return !app || app->deliveryDepth() <= 1;
}

}  // namespace

bool TFormFormulas::FormClose() {
    if (!dm_) return true;
    ds::ClientDataSet& fornecedor = dm_->Fornecedor;
    // The server did not answer or the connection was lost: attaching again could outlast the time
    // a signal leaves (an attach cannot be cancelled). What was typed is kept instead.
    const bool keepOnly = fornecedor.editing() && leavingOnSignal_ && !dm_->SQLConnection1.connected();
    qCDebug(lcWindow) << (keepOnly               ? "leaving: no attachment, the record being edited is kept"
                          : fornecedor.editing() ? "leaving: storing the record being edited"
                                                 : "leaving");
    if (keepOnly) {
        fornecedor.updateRecord();
        keepUnstoredEdit();
    } else if (fornecedor.editing()) {
        try {
            fornecedor.post();
        } catch (const std::exception& error) {
            messages_.errorReport(error);  // shows nothing after the validation's own box
            if (fornecedor.editing() && !discardUnstoredEdit()) return false;
        }
    }
    fornecedor.close();
    return true;
}

bool TFormFormulas::discardUnstoredEdit() {
    bool discard = false;
    if (!leavingOnSignal_) {
        discard = messages_.question(kDiscardQuestion);
        if (!discard) return false;
    } else if (std::chrono::steady_clock::now() < signalDeadline_) {
        askingOnSignal_ = true;
        discard = messages_.question(kDiscardQuestion);
        askingOnSignal_ = false;
    }
    // On a signal the program ends whatever the answer: what the user did not discard is kept.
    if (!discard) keepUnstoredEdit();
    // Without an attachment the cancel's re-read would attach again, past the time a signal leaves.
    if (leavingOnSignal_ && !dm_->SQLConnection1.connected()) return true;
    try {
        dm_->Fornecedor.cancel();
    } catch (const std::exception&) {
        // The window is closing: a failed re-read after the cancel has nothing left to show.
    }
    return true;
}

void TFormFormulas::keepUnstoredEdit() {
    const std::filesystem::path log = widgets::errorLog().file();
    if (log.empty()) return;
    const ds::ClientDataSet& fornecedor = dm_->Fornecedor;
    std::vector<RecoveredField> fields;
    for (std::size_t i = 0; i < fornecedor.fields().size(); ++i)
        fields.emplace_back(fornecedor.fields()[i].name, ds::displayText(fornecedor.currentRow()[i]));
    if (!app::keepInRecoveryFile(log.parent_path(), UsuarioAtual, fields))
        // The program is ending on a signal and no box may wait: support can still read what was lost.
        widgets::errorLog().append({"N\xE3o foi poss\xEDvel guardar em " +
                                        (log.parent_path() / kRecoveryFileName).string() +
                                        " o fornecedor que estava em edi\xE7\xE3o quando o sistema encerrou o "
                                        "programa; o que foi digitado n\xE3o foi gravado.",
                                    {}});
}

void TFormFormulas::leaveOnSignal() {
    if (leavingOnSignal_) return;
    qCDebug(lcWindow) << "termination signal: leaving as \"&Sair\" does";
    leavingOnSignal_ = true;
    signalDeadline_ = std::chrono::steady_clock::now() + kSignalAnswerTime;
    auto* watch = new QTimer(this);
    connect(watch, &QTimer::timeout, this, [this, watch] {
        answerBoxesWhileLeavingOnSignal();
        // Leaving begins only where a user's "&Sair" could: never inside another handler.
        if (leaving_ || !atTopLevel()) return;
        if (closed_ && !isVisible()) return watch->stop();
        // Not from this timer's own handler: it must go on answering the boxes the leaving shows.
        QMetaObject::invokeMethod(this, [this] { if (!leaving_) close(); }, Qt::QueuedConnection);
    });
    watch->start(kSignalWatchInterval);
}

void TFormFormulas::answerBoxesWhileLeavingOnSignal() {
    QWidget* box = QApplication::activeModalWidget();
    if (!box || (askingOnSignal_ && std::chrono::steady_clock::now() < signalDeadline_)) return;
    // As Esc answers it: OK for a message, the negative answer for a question.
    if (auto* dialog = qobject_cast<QDialog*>(box)) dialog->reject();
    else box->close();
}

void TFormFormulas::closeEvent(QCloseEvent* e) {
    if (!closed_) {
        // A second close asked for while the first waits on a box is not a second leaving.
        if (leaving_) return e->ignore();
        leaving_ = true;
        const bool leave = FormClose();
        leaving_ = false;
        if (!leave) return e->ignore();
        closed_ = true;
    }
    e->accept();
}

}  // namespace quivanel::app
