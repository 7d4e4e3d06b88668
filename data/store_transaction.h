#pragma once
// The one owner of a supplier store's transaction: it begins it, hands it to the validation's
// reads, the trade name's propagation and the record set's apply, and commits or rolls it back;
// nothing else in the program does. Two policies:
//  - a single store: the transaction begins with the first statement the store writes (the
//    propagation's, or the row's own) and is committed after the apply, or rolled back on a
//    refusal or a failure;
//  - the bounded batch of "Formatar Nomes" (StoreBatch): the stores share transactions of up to
//    a bound, each store in a savepoint of its own, its checks reading inside the transaction.
#include "data/store_batch.h"
#include "data/trade_name_reservation.h"
#include "platform/firebird/transaction.h"

#include <functional>
#include <optional>
#include <string>

namespace quivanel::ds {
class ClientDataSet;
}
namespace quivanel::fb {
class Connection;
}

namespace quivanel::data {

class StoreTransaction {
public:
    // `records` is the record set whose stores this owns.
    StoreTransaction(fb::Connection& connection, ds::ClientDataSet& records);
    StoreTransaction(const StoreTransaction&) = delete;
    StoreTransaction& operator=(const StoreTransaction&) = delete;

    // The batch policy, from beginBatch() to endBatch(), which commits what is left (a failed
    // commit leaves nothing to commit again, and the batch is over either way).
    void beginBatch(StoreBatchBound bound);
    void endBatch();
    bool batching() const { return batch_.has_value(); }

    // A store begins (before-store): in a batch, the stores before it are committed when they
    // reached the bound, and its savepoint is set.
    void begin();
    // Between begin() and the store's end.
    bool storing() const { return storing_; }
    // Where the validation's checks read: inside the batch's transaction, which holds names stored
    // and not committed yet; nullptr for a single store, whose transaction holds nothing yet when
    // they run (they read in short transactions of their own, as any read).
    fb::Transaction* reads();
    // Where the store writes: the batch's transaction, or the single store's, begun on first use.
    fb::Transaction& writes();
    // Before the store's last check: the trade name is reserved until the store ends.
    void reserve(const std::string& tradeName);
    // Writes the record set's pending store: in a batch, left in the batch's transaction; alone,
    // committed with what the store wrote before, `lastCheck` (when given) running between the
    // write and the commit. A refusal or failure rolls a single store's transaction back (the
    // store stays open for the refusal's handling) and goes on.
    void apply(const std::function<void()>& lastCheck = {});
    // The store went through (applied, committed alone or kept in its batch).
    void done();
    // The validation refused the store and is about to say why: its own statements are undone now
    // and, in a batch, the stores before it are committed, so that while the box is shown the
    // database holds what it tells and no row the store wrote is held from the other workstations.
    void undoRefused();
    // The store failed once begun: nothing of it is committed. True when a store was open.
    bool fail();

private:
    fb::Connection& connection_;
    ds::ClientDataSet& records_;
    std::optional<StoreBatch> batch_;
    bool storing_ = false;
    // A single store's: the reservation first, so that it is given up after the transaction ended.
    std::optional<TradeNameReservation> tradeName_;
    std::optional<fb::Transaction> transaction_;
};

}  // namespace quivanel::data
