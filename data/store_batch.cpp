/*
 * Groups consecutive stores into one shared transaction, each behind a savepoint of the same fixed
 * name. A caller runs beginStore(), writes through transaction(), then ends with storeDone() or
 * undoStore(). Both commit() and drop() empty the batch before telling the record set how the
 * transaction ended.
 */
#include "data/store_batch.h"

#include "platform/dataset/client_data_set.h"
#include "platform/firebird/connection.h"
#include "platform/firebird/statement.h"

#include <stdexcept>
#include <utility>

namespace quivanel::data {
namespace {

constexpr const char* kSetSavepoint = "SAVEPOINT SUPPLIER_STORE";
constexpr const char* kUndoToSavepoint = "ROLLBACK TO SAVEPOINT SUPPLIER_STORE";

}  // namespace

StoreBatch::StoreBatch(fb::Connection& connection, ds::ClientDataSet& records, StoreBatchBound bound)
    : connection_(connection), records_(records), bound_(bound) {}

StoreBatch::~StoreBatch() { drop(); }

void StoreBatch::release() {
    transaction_.reset();
    stores_ = 0;
    savepoint_ = false;
}

void StoreBatch::drop() {
    release();  // rolls back
    records_.appliedWithinRolledBack();
}

void StoreBatch::beginStore() {
    // With a bound of 200 stores, the 201st begins by committing the 200 before it; refused stores
    // are not counted. Time is compared only here, so no commit happens while no store begins.
    if (transaction_ && (stores_ >= bound_.stores || std::chrono::steady_clock::now() - started_ >= bound_.time))
        commit();
    if (!transaction_) {
        transaction_.emplace(connection_.startTransaction());
        started_ = std::chrono::steady_clock::now();
    }
    fb::Statement(*transaction_, kSetSavepoint).execute();
    savepoint_ = true;
}

fb::Transaction& StoreBatch::transaction() {
    if (!transaction_) throw std::logic_error("StoreBatch::transaction() outside a store");
    return *transaction_;
}

void StoreBatch::storeDone() {
    savepoint_ = false;
    ++stores_;
}

void StoreBatch::undoStore() {
    // Clearing the flag here makes a repeated call, or one after storeDone(), do nothing.
    if (!std::exchange(savepoint_, false)) return;
    // Lost with its attachment, the transaction has nothing left to undo; its commit says so.
    if (!transaction_->attached()) return;
    try {
        fb::Statement(*transaction_, kUndoToSavepoint).execute();
    } catch (const fb::Error& error) {
        // Kept because drop() leaves no transaction behind: the next commit() throws this once
        // instead of returning quietly.
        lost_ = error;
        drop();
        throw;
    }
}

void StoreBatch::commit() {
    if (lost_) throw *std::exchange(lost_, std::nullopt);
    if (!transaction_) return;
    fb::Transaction ending = std::move(*transaction_);
    release();
    try {
        ending.commit();  // rolled back quietly when it fails
    } catch (...) {
        records_.appliedWithinRolledBack();
        throw;
    }
    records_.appliedWithinCommitted();
}

}  // namespace quivanel::data
