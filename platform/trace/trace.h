#pragma once
// A trace for support: the layers below the widgets (client, record set, data module) write what
// they do to a sink the program installs at start-up. Without a sink, or with a layer switched
// off, nothing is formatted: a line's text is built only after enabled() said yes. A line never
// holds a statement's parameters nor a password.
#include <chrono>
#include <exception>
#include <string>
#include <string_view>

namespace quivanel::trace {

enum class Layer { Client, RecordSet, DataModule };

class Sink {
public:
    virtual ~Sink() = default;
    virtual bool enabled(Layer layer) const noexcept = 0;
    virtual void write(Layer layer, std::string_view line) noexcept = 0;
};

// The sink every layer writes to; nullptr: none. It must outlive its installation.
void install(Sink* sink) noexcept;
bool enabled(Layer layer) noexcept;
void write(Layer layer, std::string_view line) noexcept;

// Writes format() when `layer` is on. Tracing never disturbs the program: a line that cannot be
// made is dropped.
template <class Format>
void line(Layer layer, Format&& format) noexcept {
    if (!enabled(layer)) return;
    try {
        write(layer, std::string(format()));
    } catch (...) {
    }
}

using Clock = std::chrono::steady_clock;
// "12.3 ms": the time since `start`.
std::string since(Clock::time_point start);

}  // namespace quivanel::trace
