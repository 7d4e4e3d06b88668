#pragma once
// The gate of the program's connection: each blocking database call runs on a worker thread of
// its own while the window thread waits, handling events that paint but taking no user input (it
// stays queued, in order, for after the call). When the server has not answered after a few
// seconds, the notice "Aguardando resposta do servidor…" offers "Cancelar": the server is asked to
// cancel the statement and, when it does not answer that either, the client's side of the
// attachment is closed. The call then fails with fb::ErrorKind::NoAnswer (WaitCancelled when the
// server cancelled the statement); the user cannot start anything else meanwhile.
//
// The gate returns only once its call has ended, whatever the events handled meanwhile do (the
// program asked to quit, say). A call that an event handled during a wait starts waits in turn for
// the call running, then runs on the worker: two calls never run on the attachment at once, and a
// thread other than the window's runs its calls inline, after the worker's.
#include "platform/firebird/call_gate.h"

#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

namespace quivanel::widgets {

class ServerWaitNotice;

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
    bool waiting() const override { return hold_ != nullptr; }  // set for as long as any wait lasts

private:
    struct Call;
    class InputHold;

    void work();
    bool ended(const Call& call);
    void waitFor(Call& call, fb::Connection& connection);

    std::chrono::milliseconds noticeAfter_;
    std::chrono::milliseconds abortAfter_;
    // Touched by the window thread only: the call last given to the worker, the input held back
    // while any wait lasts, and the notice shown for it.
    Call* current_ = nullptr;
    std::unique_ptr<InputHold> hold_;
    ServerWaitNotice* notice_ = nullptr;

    std::mutex mutex_;
    std::condition_variable callGiven_;
    std::condition_variable callEnded_;
    Call* given_ = nullptr;  // given to the worker, not yet taken
    bool stop_ = false;
    std::mutex calling_;  // held while a call runs on the attachment: by the worker, or inline
    std::thread worker_;  // last: started once everything above exists
};

}  // namespace quivanel::widgets
