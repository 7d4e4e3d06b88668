/*
 * Marks the current thread as inside a gate for the lifetime of an Inside object.
 */
#include "platform/firebird/call_gate.h"

#include "platform/firebird/connection.h"

namespace quivanel::fb {
namespace {
thread_local bool insideGate = false;
}

bool CallGate::inside() { return insideGate; }

// Keeps the previous value, so a nested Inside ending does not clear the outer one's mark.
CallGate::Inside::Inside() : outer_(std::exchange(insideGate, true)) {}

CallGate::Inside::~Inside() { insideGate = outer_; }

CallGate* gateOf(const Connection& connection) { return connection.gate(); }

}  // namespace quivanel::fb
