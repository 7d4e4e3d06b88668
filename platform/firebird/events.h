#pragma once
// Waiting on one attachment for the events that triggers post (post_event): the server tells each
// attachment that queued a wait, once the posting transaction commits. Over the network the
// client opens a second connection to the server for them (the server's RemoteAuxPort); a server
// that refuses it refuses the wait, and the program then goes on without events.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

namespace quivanel::fb {

class Connection;

class EventWait {
public:
    // `delivered` runs on a thread of the client library, never the caller's, whenever the wait
    // ends (an event posted, the attachment lost): it must do no more than hand over to the thread
    // that called arm(). The connection must outlive the wait.
    EventWait(Connection& connection, std::string eventName, std::function<void()> delivered);
    ~EventWait();  // cancels the wait; never throws
    EventWait(const EventWait&) = delete;
    EventWait& operator=(const EventWait&) = delete;

    // Queues the wait on the connection's attachment unless it is queued there already (a
    // re-attach needs it queued again). False when not attached or the server refused it: the
    // reason is traced, never thrown, the attachment is left usable (made anew when the refusal
    // broke it) and the server is not asked again.
    bool arm();
    // After a delivery, on the thread that armed: whether the event was posted since the last
    // delivery (the first delivery after arming only reports the counts so far), queuing the
    // wait again.
    bool takeDelivery();
    // Whether a wait is queued on the connection's present attachment.
    bool armed() const;

private:
    void queue();  // throws the server's refusal
    static void callback(void* self, unsigned short length, const unsigned char* updated);
    void release() noexcept;
    void keepAttachmentUsable() noexcept;

    Connection& connection_;
    std::string name_;
    std::function<void()> delivered_;
    unsigned char* eventBuffer_ = nullptr;   // from the client's isc_event_block
    unsigned char* resultBuffer_ = nullptr;  // written by the callback
    long length_ = 0;
    std::int32_t id_ = 0;
    std::uint64_t generation_ = 0;  // the attachment queued on; 0: none
    bool initial_ = true;           // the delivery that answers a new queue
    bool refused_ = false;          // by a server whose attachments work
    std::mutex resultMutex_;        // the callback writes the result buffer, takeDelivery reads it
};

}  // namespace quivanel::fb
