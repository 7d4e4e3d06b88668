#pragma once
// The stores of "Formatar Nomes" gathered into transactions of a bounded size: one commit for a
// few hundred suppliers instead of one each, while no row it wrote stays held from the other
// workstations for longer than the bound. Each store runs inside a savepoint, so that a refused
// store is undone alone and the stores before it can still be committed.
#include "platform/firebird/error.h"
#include "platform/firebird/transaction.h"

#include <chrono>
#include <cstddef>
#include <optional>

namespace quivanel::ds {
class ClientDataSet;
}
namespace quivanel::fb {
class Connection;
}

namespace quivanel::data {

// A transaction is committed when a store begins and either bound is reached.
struct StoreBatchBound {
    std::size_t stores = 200;
    std::chrono::steady_clock::duration time = std::chrono::seconds(1);
};

class StoreBatch {
public:
    // `records` applies the stores within the batch's transactions and hears how each ended: the
    // rows of one that was rolled back or failed to commit are taken back there at once.
    StoreBatch(fb::Connection& connection, ds::ClientDataSet& records, StoreBatchBound bound);
    ~StoreBatch();  // rolls back what is not committed; never throws
    StoreBatch(const StoreBatch&) = delete;
    StoreBatch& operator=(const StoreBatch&) = delete;

    // A store begins: the stores before it are committed when they reached the bound, and the
    // store's savepoint is set.
    void beginStore();
    // The transaction the current store writes in; its checks read inside it too, for they must
    // see the names the batch stored and has not committed yet, as they would see them committed
    // one by one.
    fb::Transaction& transaction();
    // The same, or nullptr once it was rolled back.
    fb::Transaction* current() { return transaction_ ? &*transaction_ : nullptr; }
    // The store went through; it stays in the transaction (the next store's savepoint, of the
    // same name, takes the place of its own).
    void storeDone();
    // The store was refused: what it wrote is undone, the stores before it stay to be committed.
    // When it cannot be undone nothing of the transaction may be committed: the transaction is
    // rolled back and commit() reports why.
    void undoStore();
    // Commits the stores done so far. A failed commit leaves nothing to commit again.
    void commit();

private:
    void release();
    void drop();

    fb::Connection& connection_;
    ds::ClientDataSet& records_;
    StoreBatchBound bound_;
    std::optional<fb::Transaction> transaction_;
    std::chrono::steady_clock::time_point started_;
    std::size_t stores_ = 0;
    bool savepoint_ = false;
    std::optional<fb::Error> lost_;  // why the stores not committed were rolled back
};

}  // namespace quivanel::data
