#include "platform/widgets/waiting_call_gate.h"

#include "platform/firebird/connection.h"
#include "platform/firebird/error.h"
#include "platform/widgets/server_wait_notice.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace quivanel::widgets {
namespace {

using namespace std::chrono_literals;

// A call that ends this quickly is waited for without the event loop at all.
constexpr auto kQuietWait = 20ms;
constexpr auto kPoll = 5ms;

// While a call is waited for: no key, mouse or window-system close request reaches any window but
// the notice, so the user cannot start anything else meanwhile. A close the program asks for
// itself passes.
class InputHold : public QObject {
public:
    InputHold() { qApp->installEventFilter(this); }
    ~InputHold() override { qApp->removeEventFilter(this); }
    void allow(QWidget* notice) { notice_ = notice; }

    bool eventFilter(QObject* receiver, QEvent* event) override {
        switch (event->type()) {
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::ShortcutOverride:
            case QEvent::Shortcut:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::Wheel:
            case QEvent::ContextMenu:
            case QEvent::Close:
                if (withinNotice(receiver) || (event->type() == QEvent::Close && !event->spontaneous())) return false;
                event->ignore();
                return true;
            default: return false;
        }
    }

private:
    bool withinNotice(QObject* receiver) const {
        if (!notice_) return false;
        if (receiver == notice_->windowHandle()) return true;
        auto* widget = qobject_cast<QWidget*>(receiver);
        return widget && (widget == notice_ || notice_->isAncestorOf(widget));
    }
    QPointer<QWidget> notice_;
};

}  // namespace

WaitingCallGate::WaitingCallGate(std::chrono::milliseconds noticeAfter, std::chrono::milliseconds abortAfter)
    : noticeAfter_(noticeAfter), abortAfter_(abortAfter), worker_([this] { work(); }) {}

WaitingCallGate::~WaitingCallGate() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    callGiven_.notify_one();
    worker_.join();
}

void WaitingCallGate::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        callGiven_.wait(lock, [this] { return stop_ || call_; });
        if (stop_) return;
        const std::function<void()>* call = std::exchange(call_, nullptr);
        lock.unlock();
        std::exception_ptr failure;
        {
            Inside inside;
            try {
                (*call)();
            } catch (...) {
                failure = std::current_exception();
            }
        }
        lock.lock();
        failure_ = failure;
        ended_ = true;
        callEnded_.notify_one();
    }
}

bool WaitingCallGate::ended() {
    std::lock_guard lock(mutex_);
    return ended_;
}

void WaitingCallGate::run(fb::Connection& connection, const std::function<void()>& call) {
    // Off the window thread, or from an event handled while another call is waited for: inline.
    if (!qApp || QThread::currentThread() != qApp->thread() || waiting_) {
        Inside inside;
        call();
        return;
    }
    {
        std::lock_guard lock(mutex_);
        call_ = &call;
        ended_ = false;
        failure_ = nullptr;
    }
    callGiven_.notify_one();
    waiting_ = true;
    const bool cancelled = waitForEnd(connection);
    waiting_ = false;

    std::exception_ptr failure;
    {
        std::lock_guard lock(mutex_);
        failure = std::exchange(failure_, nullptr);
    }
    if (!failure) return;
    if (cancelled) {
        // Whatever the cut attachment or the cancelled statement reported, the user hears why.
        try {
            std::rethrow_exception(failure);
        } catch (const fb::Error& error) {
            // A server that cancelled the statement did answer: it was waiting on another's rows.
            if (error.kind() == fb::ErrorKind::WaitCancelled) throw;
            throw fb::Error(fb::ErrorKind::NoAnswer, error.context(), error.serverText(), error.codes());
        }
    }
    std::rethrow_exception(failure);
}

bool WaitingCallGate::waitForEnd(fb::Connection& connection) {
    {
        std::unique_lock lock(mutex_);
        if (callEnded_.wait_for(lock, kQuietWait, [this] { return ended_; })) return false;
    }
    InputHold hold;
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (ended()) loop.quit();
    });
    poll.start(kPoll);
    QTimer noticeDue;
    noticeDue.setSingleShot(true);
    QObject::connect(&noticeDue, &QTimer::timeout, &loop, &QEventLoop::quit);
    noticeDue.start(noticeAfter_);
    // The window paints meanwhile; what the user types waits, in order, for after the call.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (ended()) return false;

    bool cancelled = false;
    ServerWaitNotice notice(QApplication::activeWindow());
    QTimer abort;
    abort.setSingleShot(true);
    QObject::connect(&abort, &QTimer::timeout, &loop, [&] { connection.cancelOperation(true); });
    QObject::connect(&notice, &ServerWaitNotice::cancelRequested, &loop, [&] {
        cancelled = true;
        connection.cancelOperation(false);
        abort.start(abortAfter_);
    });
    hold.allow(&notice);
    notice.show();
    loop.exec();
    return cancelled;
}

}  // namespace quivanel::widgets
