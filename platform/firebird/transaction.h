#pragma once
#include <cstdint>

namespace quivanel::fb {

class Connection;

// A transaction on a connection: read committed, record versions, waiting on locks (as the
// connection's settings say). Move-only; a transaction still active when destroyed is rolled back,
// and the destructor never throws.
class Transaction {
public:
    explicit Transaction(Connection& connection);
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

private:
    void end(bool commit);
    void rollbackQuietly() noexcept;
    Connection* connection_;
    std::uintptr_t handle_ = 0;      // isc_tr_handle
    std::uint64_t generation_ = 0;   // the connection's generation when it began
};

}  // namespace quivanel::fb
