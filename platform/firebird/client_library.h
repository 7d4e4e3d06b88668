#pragma once
// The C API entry points of one Firebird/InterBase client library, resolved once when the library is
// loaded. Every client of the InterBase family exports the same C API, so a suite installation's own
// library works. Internal to the client layer.
#include <ibase.h>

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace quivanel::fb {

// The entry points this layer calls; each member below has the type of the installed ibase.h's
// prototype.
#define QUIVANEL_FB_ENTRY_POINTS(X) \
    X(isc_attach_database)          \
    X(isc_detach_database)          \
    X(isc_start_transaction)        \
    X(isc_commit_transaction)       \
    X(isc_rollback_transaction)     \
    X(isc_transaction_info)         \
    X(isc_dsql_allocate_statement)  \
    X(isc_dsql_prepare)             \
    X(isc_dsql_describe)            \
    X(isc_dsql_describe_bind)       \
    X(isc_dsql_execute)             \
    X(isc_dsql_execute2)            \
    X(isc_dsql_fetch)               \
    X(isc_dsql_free_statement)      \
    X(isc_dsql_sql_info)            \
    X(isc_create_blob2)             \
    X(isc_put_segment)              \
    X(isc_open_blob2)               \
    X(isc_get_segment)              \
    X(isc_close_blob)               \
    X(isc_decode_sql_date)          \
    X(isc_decode_sql_time)          \
    X(isc_decode_timestamp)         \
    X(isc_event_block)              \
    X(isc_que_events)               \
    X(isc_event_counts)             \
    X(isc_cancel_events)            \
    X(isc_free)                     \
    X(fb_interpret)                 \
    X(fb_cancel_operation)

class ClientLibrary {
public:
    // The library at `path` (a file name for the system's search, or a path), loaded on the first
    // request and kept for the rest of the run. Throws Error(ErrorKind::ClientLibrary) naming the
    // path, and the entry point when one is missing; a failed load is tried again next time.
    static std::shared_ptr<ClientLibrary> load(const std::string& path);

    const std::string& path() const { return path_; }

#define QUIVANEL_FB_DECLARE(name) decltype(&::name) name = nullptr;
    QUIVANEL_FB_ENTRY_POINTS(QUIVANEL_FB_DECLARE)
#undef QUIVANEL_FB_DECLARE
    // Firebird's shutdown hook; InterBase clients have none (nullptr). Once loaded, the client
    // never shuts its attachments down on SIGINT or SIGTERM: the program handles those itself.
    decltype(&::fb_shutdown_callback) fb_shutdown_callback = nullptr;

private:
    explicit ClientLibrary(std::string path) : path_(std::move(path)) {}
    std::string path_;
};

// The public headers hold handles as integers; the API's handle type is an integer on 64-bit
// systems and a pointer on 32-bit ones.
// (Templates, so that only the branch for this system's handle type is compiled.)
template <class Handle = FB_API_HANDLE>
Handle toApiHandle(std::uintptr_t value) {
    if constexpr (std::is_pointer_v<Handle>) return reinterpret_cast<Handle>(value);
    else return static_cast<Handle>(value);
}
template <class Handle = FB_API_HANDLE>
std::uintptr_t fromApiHandle(Handle handle) {
    if constexpr (std::is_pointer_v<Handle>) return reinterpret_cast<std::uintptr_t>(handle);
    else return static_cast<std::uintptr_t>(handle);
}

}  // namespace quivanel::fb
