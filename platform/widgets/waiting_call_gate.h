#pragma once
// The gate of the program's connection: each blocking database call runs on a worker thread of
// its own while the window thread waits in a local event loop that paints but takes no user input
// (it stays queued, in order, for after the call). When the server has not answered after a few
// seconds, the notice "Aguardando resposta do servidor…" offers "Cancelar": the server is asked to
// cancel the statement and, when it does not answer that either, the client's side of the
// attachment is closed. The call then fails with fb::ErrorKind::NoAnswer (WaitCancelled when the
// server cancelled the statement); the user cannot start anything else meanwhile.
#include "platform/firebird/call_gate.h"

#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace quivanel::widgets {

class WaitingCallGate : public fb::CallGate {
public:
    // `noticeAfter`: how long a call runs before the notice shows. `abortAfter`: how long after
    // "Cancelar" a server that did not cancel the statement is given before the attachment is cut.
    explicit WaitingCallGate(std::chrono::milliseconds noticeAfter = std::chrono::seconds(3),
                             std::chrono::milliseconds abortAfter = std::chrono::seconds(1));
    ~WaitingCallGate() override;
    WaitingCallGate(const WaitingCallGate&) = delete;
    WaitingCallGate& operator=(const WaitingCallGate&) = delete;

    void run(fb::Connection& connection, const std::function<void()>& call) override;
    bool waiting() const override { return waiting_; }

private:
    void work();
    bool ended();
    bool waitForEnd(fb::Connection& connection);  // true when the user cancelled

    std::chrono::milliseconds noticeAfter_;
    std::chrono::milliseconds abortAfter_;
    bool waiting_ = false;  // the window thread is waiting for a call (touched by that thread only)

    std::mutex mutex_;
    std::condition_variable callGiven_;
    std::condition_variable callEnded_;
    const std::function<void()>* call_ = nullptr;
    bool ended_ = false;
    bool stop_ = false;
    std::exception_ptr failure_;
    std::thread worker_;  // last: started once everything above exists
};

}  // namespace quivanel::widgets
