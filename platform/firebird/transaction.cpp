/*
 * Starts a database transaction in the constructor and ends it by one of two paths: commit() and
 * rollback() go through end(), which throws on failure, while the destructor and move assignment
 * go through rollbackQuietly(), which swallows exceptions. A nonzero handle_ marks the transaction
 * as active, and both paths clear it once the transaction is over. The connection's generation,
 * stored at the start, shows whether the attachment is still the same one before the handle is
 * used again.
 */
#include "platform/firebird/transaction.h"

#include "platform/firebird/call_gate.h"
#include "platform/firebird/client_library.h"
#include "platform/firebird/connection.h"
#include "platform/firebird/status.h"
#include "platform/trace/trace.h"

#include <string>
#include <utility>

namespace quivanel::fb {

namespace {

// An empty block would mean a snapshot that writes; the program wants to see other workstations'
// committed changes and to wait for (or, if asked, refuse) rows they hold.
std::string parameterBlock(TransactionKind kind, bool waitOnLocks) {
    const char lockResolution = waitOnLocks ? char(isc_tpb_wait) : char(isc_tpb_nowait);
    switch (kind) {
        case TransactionKind::ReadOnly:
            return {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version, lockResolution};
        case TransactionKind::Snapshot: return {isc_tpb_version3, isc_tpb_read, isc_tpb_concurrency, lockResolution};
        case TransactionKind::ReadWrite: break;
    }
    return {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version, lockResolution};
}

const char* kindName(TransactionKind kind) {
    switch (kind) {
        case TransactionKind::ReadOnly: return "read-only";
        case TransactionKind::Snapshot: return "snapshot";
        case TransactionKind::ReadWrite: break;
    }
    return "read-write";
}

}  // namespace

// Only the connection's address is kept, so the connection must outlive the transaction while that
// is active.
Transaction::Transaction(Connection& connection, TransactionKind kind) : connection_(&connection), kind_(kind) {
    connection.open();
    const std::string tpb = parameterBlock(kind, connection.settings().waitOnLocks);
    ISC_STATUS_ARRAY status;
    isc_db_handle db = toApiHandle(connection.handle());
    isc_tr_handle tr = 0;
    gated(connection, [&] {
        if (connection.library().isc_start_transaction(status, &tr, 1, &db, int(tpb.size()), tpb.data()))
            raise(connection, status, "start transaction");
    });
    handle_ = fromApiHandle(tr);
    generation_ = connection.generation();
    // Left at its default when tracing is off, which traceEnd() takes as no duration to show.
    if (trace::enabled(trace::Layer::Client)) started_ = trace::Clock::now();
}

Transaction::~Transaction() { rollbackQuietly(); }

// Zeroing the source's handle leaves one owner: the moved-from object is inactive and its
// destructor does nothing.
Transaction::Transaction(Transaction&& other) noexcept
    : connection_(other.connection_),
      handle_(std::exchange(other.handle_, 0)),
      generation_(other.generation_),
      kind_(other.kind_),
      started_(other.started_) {}

Transaction& Transaction::operator=(Transaction&& other) noexcept {
    if (this != &other) {
        // Ends this object's own transaction first; once its handle is overwritten, nothing here
        // could end it.
        rollbackQuietly();
        connection_ = other.connection_;
        handle_ = std::exchange(other.handle_, 0);
        generation_ = other.generation_;
        kind_ = other.kind_;
        started_ = other.started_;
    }
    return *this;
}

bool Transaction::attached() const {
    // Being connected is not enough: after a reconnection the stored handle belongs to the earlier
    // attachment, and the generation tells the two apart.
    return connection_->connected() && connection_->generation() == generation_;
}

void Transaction::end(bool commit) {
    const char* context = commit ? "commit" : "rollback";
    if (!active()) throw Error(ErrorKind::Other, context, "A transa\xE7\xE3o j\xE1 terminou.");
    if (!attached()) {
        // Cleared before throwing, so that the destructor does not try to end a transaction whose
        // attachment is gone.
        handle_ = 0;
        throw Error(ErrorKind::ConnectionLost, context, "A conex\xE3o com o banco de dados foi perdida.");
    }
    const ClientLibrary& library = connection_->library();
    ISC_STATUS_ARRAY status;
    isc_tr_handle tr = toApiHandle(handle_);
    try {
        gated(*connection_, [&] {
            if (commit ? library.isc_commit_transaction(status, &tr) : library.isc_rollback_transaction(status, &tr))
                raise(*connection_, status, context);
        });
    } catch (...) {
        // handle_ stays set after a failure: the transaction still counts as active, so commit()
        // or rollback() may be called again, and otherwise the destructor rolls it back.
        traceEnd(commit ? "commit failed" : "rollback failed");
        throw;
    }
    handle_ = 0;
    traceEnd(commit ? "committed" : "rolled back");
}

void Transaction::traceEnd(const char* how) const noexcept {
    trace::line(trace::Layer::Client, [&] {
        std::string text = std::string(kindName(kind_)) + " transaction " + how;
        if (started_ != trace::Clock::time_point{}) text += " after " + trace::since(started_);
        return text;
    });
}

std::int64_t Transaction::info(char item) const {
    if (!active() || !attached()) throw Error(ErrorKind::Other, "transaction info", "A transa\xE7\xE3o j\xE1 terminou.");
    ISC_STATUS_ARRAY status;
    isc_tr_handle tr = toApiHandle(handle_);
    char buffer[32];
    gated(*connection_, [&] {
        if (connection_->library().isc_transaction_info(status, &tr, 1, &item, sizeof buffer, buffer))
            raise(*connection_, status, "transaction info");
    });
    if (buffer[0] != item) throw Error(ErrorKind::Other, "transaction info", "O servidor n\xE3o informou o dado pedido.");
    // The reply is the item's code, a two-byte length with the low byte first, then the number in
    // the same order: bytes 4, 0, 57, 5, 0, 0 after the code give length 4 and 57 + 5 * 256 =
    // 1337. Going through unsigned char keeps bytes from 128 up from sign-extending over the
    // higher ones.
    const int length = static_cast<unsigned char>(buffer[1]) | static_cast<unsigned char>(buffer[2]) << 8;
    std::uint64_t value = 0;
    for (int i = 0; i < length && i < 8; ++i) value |= std::uint64_t(static_cast<unsigned char>(buffer[3 + i])) << (8 * i);
    return static_cast<std::int64_t>(value);
}

std::int64_t Transaction::number() const { return info(isc_info_tra_id); }

std::int64_t Transaction::oldestActive() const { return info(isc_info_tra_oldest_active); }

void Transaction::commit() { end(true); }

void Transaction::rollback() { end(false); }

void Transaction::rollbackQuietly() noexcept {
    if (!active()) return;
    // A transaction of a lost attachment died with it on the server.
    if (attached()) {
        ISC_STATUS_ARRAY status;
        isc_tr_handle tr = toApiHandle(handle_);
        try {
            gated(*connection_, [&] { connection_->library().isc_rollback_transaction(status, &tr); });
        } catch (...) {
        }
    }
    handle_ = 0;
    traceEnd("rolled back, unfinished");
}

}  // namespace quivanel::fb
