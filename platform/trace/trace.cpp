/*
 * Keeps one process-wide sink pointer, read afresh for each query and each line, without a lock or
 * ownership.
 */
#include "platform/trace/trace.h"

#include <atomic>
#include <cstdio>

namespace quivanel::trace {
namespace {
std::atomic<Sink*> installed{nullptr};
}

// Release pairs with the acquire loads below: a thread that sees the new pointer also sees the
// sink's earlier setup.
void install(Sink* sink) noexcept { installed.store(sink, std::memory_order_release); }

bool enabled(Layer layer) noexcept {
    const Sink* sink = installed.load(std::memory_order_acquire);
    return sink && sink->enabled(layer);
}

void write(Layer layer, std::string_view line) noexcept {
    if (Sink* sink = installed.load(std::memory_order_acquire)) sink->write(layer, line);
}

std::string since(Clock::time_point start) {
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    char text[32];
    std::snprintf(text, sizeof text, "%.1f ms", ms);
    return text;
}

}  // namespace quivanel::trace
