#include "platform/firebird/events.h"

#include "platform/firebird/call_gate.h"
#include "platform/firebird/client_library.h"
#include "platform/firebird/connection.h"
#include "platform/firebird/status.h"
#include "platform/trace/trace.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace quivanel::fb {
namespace {
constexpr auto kClient = trace::Layer::Client;
}

EventWait::EventWait(Connection& connection, std::string eventName, std::function<void()> delivered)
    : connection_(connection), name_(std::move(eventName)), delivered_(std::move(delivered)) {}

EventWait::~EventWait() { release(); }

bool EventWait::armed() const { return generation_ != 0 && generation_ == connection_.generation() && connection_.connected(); }

void EventWait::release() noexcept {
    if (armed()) {
        isc_db_handle db = toApiHandle(connection_.handle());
        ISC_LONG id = id_;
        try {
            gated(connection_, [&] {
                ISC_STATUS_ARRAY status;
                connection_.library().isc_cancel_events(status, &db, &id);
            });
        } catch (...) {
        }
    }
    generation_ = 0;
    // The buffers belong to the library that made them; a wait on a lost attachment is never
    // delivered again, so they can go with it.
    std::lock_guard lock(resultMutex_);
    if (eventBuffer_) {
        connection_.library().isc_free(reinterpret_cast<ISC_SCHAR*>(eventBuffer_));
        connection_.library().isc_free(reinterpret_cast<ISC_SCHAR*>(resultBuffer_));
        eventBuffer_ = resultBuffer_ = nullptr;
    }
}

void EventWait::queue() {
    gated(connection_, [&] {
        const ClientLibrary& library = connection_.library();
        ISC_STATUS_ARRAY status;
        isc_db_handle db = toApiHandle(connection_.handle());
        ISC_LONG id = 0;
        if (library.isc_que_events(status, &db, &id, static_cast<short>(length_), eventBuffer_, &EventWait::callback, this))
            throw toError(library, status, "que events");
        id_ = id;
    });
}

bool EventWait::arm() {
    if (!connection_.connected() || refused_) return false;
    if (armed()) return true;
    release();
    length_ = connection_.library().isc_event_block(&eventBuffer_, &resultBuffer_, 1, name_.c_str());
    initial_ = true;
    try {
        queue();
    } catch (const std::exception& error) {
        trace::line(kClient, [&] { return "events: no wait for " + name_ + " (" + error.what() + ")"; });
        release();
        keepAttachmentUsable();
        return false;
    }
    generation_ = connection_.generation();
    trace::line(kClient, [&] { return "events: waiting for " + name_; });
    return true;
}

void EventWait::keepAttachmentUsable() noexcept {
    // The client that could not make its second connection to the server may leave the first one
    // unusable: it is tried, and made anew when lost, so that the work goes on as without events.
    // A server that refused the wait on a working attachment is not asked again.
    try {
        connection_.executeDirect("select 1 from rdb$database");
        refused_ = true;
    } catch (const std::exception&) {
        try {
            connection_.open();
            refused_ = true;
        } catch (const std::exception& error) {
            trace::line(kClient, [&] { return std::string("events: the attachment is gone (") + error.what() + ")"; });
        }
    }
}

void EventWait::callback(void* self, unsigned short length, const unsigned char* updated) {
    auto* wait = static_cast<EventWait*>(self);
    // Held throughout, so that a cancel that raced with this delivery waits for its end before
    // the buffers go.
    std::lock_guard lock(wait->resultMutex_);
    // No bytes: the wait ended without an event (the attachment went).
    if (updated && length > 0 && wait->resultBuffer_)
        std::memcpy(wait->resultBuffer_, updated, std::min<std::size_t>(length, static_cast<std::size_t>(wait->length_)));
    if (wait->resultBuffer_) wait->delivered_();
}

bool EventWait::takeDelivery() {
    if (!armed()) return false;
    ISC_ULONG counts[15]{};
    {
        std::lock_guard lock(resultMutex_);
        connection_.library().isc_event_counts(counts, static_cast<short>(length_), eventBuffer_, resultBuffer_);
    }
    const bool posted = !std::exchange(initial_, false) && counts[0] > 0;
    try {
        queue();
    } catch (const std::exception& error) {
        trace::line(kClient, [&] { return "events: the wait for " + name_ + " ended (" + error.what() + ")"; });
        generation_ = 0;
    }
    return posted;
}

}  // namespace quivanel::fb
