#include "platform/widgets/waiting_call_gate.h"

#include "platform/firebird/connection.h"
#include "platform/firebird/error.h"
#include "platform/widgets/server_wait_notice.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QObject>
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

}  // namespace

// While a call is waited for: no key, mouse or window-system close request reaches any window but
// the notice, so the user cannot start anything else meanwhile. A close the program asks for
// itself passes.
class WaitingCallGate::InputHold : public QObject {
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

// One call given to the worker: what it runs, and how it ended.
struct WaitingCallGate::Call {
    explicit Call(const std::function<void()>& call) : run(call) {}
    const std::function<void()>& run;
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
    bool ended = false;          // under the gate's mutex
    std::exception_ptr failure;  // set by the worker before `ended`
    bool cancelled = false;      // by the user, on the window thread
};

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
        callGiven_.wait(lock, [this] { return stop_ || given_; });
        if (stop_) return;
        Call* call = std::exchange(given_, nullptr);
        lock.unlock();
        std::exception_ptr failure;
        {
            std::lock_guard calling(calling_);
            Inside inside;
            try {
                call->run();
            } catch (...) {
                failure = std::current_exception();
            }
        }
        lock.lock();
        // The waiting thread may end the call's life as soon as it sees it ended: nothing after.
        call->failure = failure;
        call->ended = true;
        callEnded_.notify_all();
    }
}

bool WaitingCallGate::ended(const Call& call) {
    std::lock_guard lock(mutex_);
    return call.ended;
}

void WaitingCallGate::run(fb::Connection& connection, const std::function<void()>& call) {
    if (!qApp || QThread::currentThread() != qApp->thread()) {
        // Off the window thread nothing paints: inline, but never beside a call of the worker.
        std::lock_guard calling(calling_);
        Inside inside;
        call();
        return;
    }
    // Started by an event handled while another call is waited for: after that one, never beside it.
    if (current_ && !ended(*current_)) waitFor(*current_, connection);
    Call mine{call};
    Call* outer = std::exchange(current_, &mine);
    {
        std::lock_guard lock(mutex_);
        given_ = &mine;
    }
    callGiven_.notify_one();
    waitFor(mine, connection);
    current_ = outer;

    if (!mine.failure) return;
    if (mine.cancelled) {
        // Whatever the cut attachment or the cancelled statement reported, the user hears why.
        try {
            std::rethrow_exception(mine.failure);
        } catch (const fb::Error& error) {
            // A server that cancelled the statement did answer: it was waiting on another's rows.
            if (error.kind() == fb::ErrorKind::WaitCancelled) throw;
            throw fb::Error(fb::ErrorKind::NoAnswer, error.context(), error.serverText(), error.codes());
        }
    }
    std::rethrow_exception(mine.failure);
}

void WaitingCallGate::waitFor(Call& call, fb::Connection& connection) {
    {
        std::unique_lock lock(mutex_);
        if (callEnded_.wait_for(lock, kQuietWait, [&] { return call.ended; })) return;
    }
    const bool outermost = !hold_;
    if (outermost) hold_ = std::make_unique<InputHold>();
    // Events are handled here rather than in a local event loop, which a request to quit would end
    // before the call did.
    QTimer poll;  // wakes the event handling to look at the call
    poll.start(kPoll);
    std::unique_ptr<ServerWaitNotice> notice;
    QTimer abort;
    abort.setSingleShot(true);
    while (!ended(call)) {
        if (!notice_ && std::chrono::steady_clock::now() - call.started >= noticeAfter_) {
            notice = std::make_unique<ServerWaitNotice>(QApplication::activeWindow());
            notice_ = notice.get();
            QObject::connect(&abort, &QTimer::timeout, notice.get(), [&] { connection.cancelOperation(true); });
            QObject::connect(notice.get(), &ServerWaitNotice::cancelRequested, notice.get(), [&, this] {
                if (current_) current_->cancelled = true;
                connection.cancelOperation(false);
                abort.start(abortAfter_);
            });
            hold_->allow(notice.get());
            notice->show();
        }
        // The window paints meanwhile; what the user types waits, in order, for after the call.
        QCoreApplication::processEvents(notice_ ? QEventLoop::WaitForMoreEvents
                                                : QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
    }
    if (notice) notice_ = nullptr;
    if (outermost) hold_.reset();
}

}  // namespace quivanel::widgets
