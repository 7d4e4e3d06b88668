/*
 * Takes one supplier store from begin() to done() or fail(), sending its reads and writes to the
 * batch's transaction or to one of its own. apply() commits a single store itself but leaves a
 * batched one for the batch to commit later. undoRefused() takes the writes back yet leaves
 * storing_ set, so the store still counts as open until fail() or done() closes it.
 */
#include "data/store_transaction.h"

#include "platform/dataset/client_data_set.h"
#include "platform/firebird/connection.h"
#include "platform/trace/trace.h"

#include <stdexcept>

namespace quivanel::data {

StoreTransaction::StoreTransaction(fb::Connection& connection, ds::ClientDataSet& records)
    : connection_(connection), records_(records) {}

void StoreTransaction::beginBatch(StoreBatchBound bound) { batch_.emplace(connection_, records_, bound); }

void StoreTransaction::endBatch() {
    if (!batch_) return;
    try {
        batch_->commit();
    } catch (...) {
        // The batch ends even when its commit throws, so later stores use transactions of their
        // own.
        batch_.reset();
        throw;
    }
    batch_.reset();
}

void StoreTransaction::begin() {
    transaction_.reset();
    tradeName_.reset();
    storing_ = true;
    if (batch_) batch_->beginStore();
}

fb::Transaction* StoreTransaction::reads() { return batch_ ? batch_->current() : nullptr; }

fb::Transaction& StoreTransaction::writes() {
    if (!storing_) throw std::logic_error("StoreTransaction::writes() outside a store");
    if (batch_) return batch_->transaction();
    if (!transaction_) transaction_.emplace(connection_.startTransaction());
    return *transaction_;
}

void StoreTransaction::reserve(const std::string& tradeName) { tradeName_.emplace(connection_, tradeName); }

void StoreTransaction::apply(const std::function<void()>& lastCheck) {
    if (batch_) {
        records_.applyUpdatesWithin(batch_->transaction());
        return;
    }
    if (!lastCheck && !transaction_) {
        // Nothing written before the row: the record set's own short transaction, begun and
        // committed in one step.
        records_.applyUpdates();
        return;
    }
    // Begins the transaction when only lastCheck called for one; otherwise this is the one already
    // holding the store's earlier writes.
    fb::Transaction& transaction = writes();
    try {
        // An exception from lastCheck leaves the callback before the commit and reaches the
        // rollback below.
        records_.applyUpdates(transaction, [&] {
            if (lastCheck) lastCheck();
            transaction.commit();
        });
    } catch (...) {
        transaction_.reset();  // rolls back, quietly
        throw;
    }
}

void StoreTransaction::done() {
    if (batch_) batch_->storeDone();
    storing_ = false;
    transaction_.reset();
    tradeName_.reset();
}

void StoreTransaction::undoRefused() {
    if (batch_) {
        batch_->undoStore();
        // Must follow the undo, or the refused store's rows would be committed with the earlier
        // ones.
        batch_->commit();
    } else {
        transaction_.reset();  // rolls back
    }
}

bool StoreTransaction::fail() {
    if (!storing_) return false;
    storing_ = false;
    transaction_.reset();  // rolls back
    tradeName_.reset();
    trace::line(trace::Layer::DataModule, [] { return "store not committed: its transaction is rolled back"; });
    if (batch_) {
        try {
            // Does nothing if undoRefused() already went back to the savepoint.
            batch_->undoStore();
        } catch (const fb::Error&) {
            // The store's own error goes on; the batch's commit tells that nothing more was stored.
        }
    }
    return true;
}

}  // namespace quivanel::data
