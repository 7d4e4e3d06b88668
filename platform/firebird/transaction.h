#pragma once
#include <chrono>
#include <cstdint>

namespace quivanel::fb {

class Connection;

enum class TransactionKind {
    ReadWrite,  // read committed, record versions, waiting on locks as the connection's settings say
    ReadOnly,   // read committed and read only: the cheapest to start, for a single read
    Snapshot,   // read only, one consistent view of the database for all its statements
};

// A transaction on a connection. Move-only; a transaction still active when destroyed is rolled
// back, and the destructor never throws.
class Transaction {
public:
    explicit Transaction(Connection& connection, TransactionKind kind = TransactionKind::ReadWrite);
    ~Transaction();
    Transaction(Transaction&& other) noexcept;
    Transaction& operator=(Transaction&& other) noexcept;
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool active() const { return handle_ != 0; }
    void commit();
    void rollback();

    Connection& connection() const { return *connection_; }
    std::uintptr_t handle() const { return handle_; }
    // False once the attachment it began on is gone (lost, closed or replaced by a new one).
    bool attached() const;

    // The engine's number of this transaction, and the oldest transaction that was still active
    // when it started (each written row carries its writer's number as RDB$RECORD_VERSION).
    std::int64_t number() const;
    std::int64_t oldestActive() const;

private:
    void end(bool commit);
    void rollbackQuietly() noexcept;
    void traceEnd(const char* how) const noexcept;
    std::int64_t info(char item) const;
    Connection* connection_;
    std::uintptr_t handle_ = 0;      // isc_tr_handle
    std::uint64_t generation_ = 0;   // the connection's generation when it began
    TransactionKind kind_;
    std::chrono::steady_clock::time_point started_{};  // for the trace, when it is on
};

}  // namespace quivanel::fb
