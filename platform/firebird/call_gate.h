#pragma once
// Where the blocking calls of the client layer run. Every call that waits on the server (attach,
// detach, prepare, execute, fetch, commit, rollback) passes through its connection's gate; without
// a gate it runs inline. A program with a window gives its connection a gate that runs the call
// elsewhere and keeps the window alive meanwhile, with a way to cancel a call the server does not
// answer.
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace quivanel::fb {

class Connection;

class CallGate {
public:
    virtual ~CallGate() = default;
    // Runs `call`, which waits on the server of `connection`, and returns once it has ended,
    // throwing what it threw.
    virtual void run(Connection& connection, const std::function<void()>& call) = 0;

    // True while a call waits in this gate on the thread that gave it (which may meanwhile run
    // other work of its own, and must then give the connection nothing more).
    virtual bool waiting() const { return false; }

    // True on a thread that is running a call of a gate: nested calls run inline there, so that a
    // whole read passes the gate once, not once a row.
    static bool inside();

protected:
    // Marks the calling thread as running a gated call while it lives.
    class Inside {
    public:
        Inside();
        ~Inside();
        Inside(const Inside&) = delete;
        Inside& operator=(const Inside&) = delete;

    private:
        bool outer_;
    };
};

CallGate* gateOf(const Connection& connection);

// Runs `call` through the gate of `connection` and gives back its result.
template <class F>
auto gated(Connection& connection, F&& call) -> std::invoke_result_t<F&> {
    CallGate* gate = gateOf(connection);
    if (!gate || CallGate::inside()) return call();
    using Result = std::invoke_result_t<F&>;
    if constexpr (std::is_void_v<Result>) {
        gate->run(connection, [&] { call(); });
    } else {
        std::optional<Result> result;
        gate->run(connection, [&] { result.emplace(call()); });
        return std::move(*result);
    }
}

}  // namespace quivanel::fb
