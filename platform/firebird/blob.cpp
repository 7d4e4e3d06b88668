/*
 * Moves a byte string into or out of a BLOB through the client library's segment calls. createBlob
 * and readBlob each hand onBlob a lambda; it checks the transaction, passes the gate once for the
 * whole transfer and supplies the handles with an OpenBlob guard. The lambda opens the BLOB into
 * that guard, loops over the segments and closes it explicitly.
 */
#include "platform/firebird/blob.h"

#include "platform/firebird/call_gate.h"
#include "platform/firebird/client_library.h"
#include "platform/firebird/connection.h"
#include "platform/firebird/status.h"
#include "platform/firebird/transaction.h"

#include <algorithm>
#include <cstring>

namespace quivanel::fb {
namespace {

// A BLOB handle closed on every way out; a failed close after a failure adds nothing to say.
struct OpenBlob {
    const ClientLibrary& library;
    isc_blob_handle handle = 0;
    ~OpenBlob() {
        ISC_STATUS_ARRAY ignored;
        if (handle) library.isc_close_blob(ignored, &handle);
    }
    // Unlike the destructor, this reports a failed close, so a BLOB that could not be finished
    // never yields an id. On failure the handle is kept and the destructor tries once more.
    void close(Connection& connection, const char* context) {
        ISC_STATUS_ARRAY status;
        if (library.isc_close_blob(status, &handle)) raise(connection, status, context);
        handle = 0;
    }
};

ISC_QUAD toQuad(const BlobId& id) {
    ISC_QUAD quad;
    static_assert(sizeof quad == sizeof id.bytes);
    std::memcpy(&quad, id.bytes.data(), sizeof quad);
    return quad;
}

// The handles a BLOB call takes, for `call(library, db, tr, blob)` run through the connection's
// gate; `context` names a failure.
template <class Call>
auto onBlob(Transaction& transaction, const char* context, Call call) {
    if (!transaction.active() || !transaction.attached())
        throw Error(ErrorKind::Other, context, "A transa\xE7\xE3o do arquivo j\xE1 terminou.");
    Connection& connection = transaction.connection();
    return gated(connection, [&] {
        // The client library takes handles by address, so it gets local copies.
        isc_db_handle db = toApiHandle(connection.handle());
        isc_tr_handle tr = toApiHandle(transaction.handle());
        OpenBlob blob{connection.library()};
        return call(connection.library(), db, tr, blob);
    });
}

}  // namespace

BlobId createBlob(Transaction& transaction, std::string_view bytes) {
    Connection& connection = transaction.connection();
    return onBlob(transaction, "blob", [&](const ClientLibrary& library, isc_db_handle& db, isc_tr_handle& tr, OpenBlob& blob) {
        ISC_STATUS_ARRAY status;
        ISC_QUAD quad{};
        if (library.isc_create_blob2(status, &db, &tr, &blob.handle, &quad, 0, nullptr)) raise(connection, status, "blob");
        constexpr std::size_t kSegment = 65535;
        // 150000 bytes go as 65535, 65535 and 18930, each length fitting an unsigned short. Empty
        // input writes no segment and still gives a valid, empty BLOB.
        for (std::size_t at = 0; at < bytes.size(); at += kSegment) {
            const auto length = static_cast<unsigned short>(std::min(kSegment, bytes.size() - at));
            if (library.isc_put_segment(status, &blob.handle, length, bytes.data() + at))
                raise(connection, status, "blob");
        }
        blob.close(connection, "blob");
        BlobId id;
        std::memcpy(id.bytes.data(), &quad, sizeof quad);
        return id;
    });
}

std::string readBlob(Transaction& transaction, const BlobId& id) {
    Connection& connection = transaction.connection();
    return onBlob(transaction, "fetch", [&](const ClientLibrary& library, isc_db_handle& db, isc_tr_handle& tr, OpenBlob& blob) {
        ISC_STATUS_ARRAY status;
        ISC_QUAD quad = toQuad(id);
        if (library.isc_open_blob2(status, &db, &tr, &blob.handle, &quad, 0, nullptr)) raise(connection, status, "fetch");
        std::string bytes;
        constexpr unsigned short kChunk = 65535;
        for (;;) {
            const std::size_t at = bytes.size();
            // Grows by a full chunk for the call to write into, then trims to what arrived; at the
            // end of the BLOB that removes the whole chunk again.
            bytes.resize(at + kChunk);
            unsigned short got = 0;
            const ISC_STATUS result = library.isc_get_segment(status, &blob.handle, &got, kChunk, bytes.data() + at);
            bytes.resize(at + got);
            if (result == isc_segstr_eof) break;
            // isc_segment is no failure: the segment was longer than the buffer, and the next call
            // continues it.
            if (result && result != isc_segment) raise(connection, status, "fetch");
        }
        blob.close(connection, "fetch");
        return bytes;
    });
}

}  // namespace quivanel::fb
