#pragma once
// Merging one supplier into another, in one transaction: every row of the five tables that record
// suppliers by trade name and carry the merged supplier's name (matched as a changed trade name is
// carried over) gets the kept supplier's name, and the merged supplier is deleted. Nothing is
// written when a row of stock would collide or either supplier changed since it was read.
#include "data/duplicate_suppliers.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace quivanel::ds {
class ClientDataSet;
}

namespace quivanel::data {

// A lot of the stock position that the kept supplier holds already at the same stock place.
struct CollidingLot {
    std::string componente, lote;
    fb::Value localEstoque;
};

// The merge would give the stock position two rows of one component, lot, supplier and place.
class StockCollision : public std::runtime_error {
public:
    explicit StockCollision(std::vector<CollidingLot> lots);
    const std::vector<CollidingLot>& lots() const { return lots_; }

private:
    std::vector<CollidingLot> lots_;
};

// Another workstation changed or deleted one of the two suppliers after they were read.
class SupplierChangedMeanwhile : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The rows each table had moved to the kept supplier.
TradeNameRows mergeSupplier(fb::Connection& connection, const ReadSupplier& kept, const ReadSupplier& merged);

// Refuses (ds::DataSetError) while the record set has a record being edited or changes not yet
// applied; otherwise merges, reads the record set again and makes the kept supplier current.
TradeNameRows mergeSupplierInto(ds::ClientDataSet& suppliers, fb::Connection& connection, const ReadSupplier& kept,
                                const ReadSupplier& merged);

}  // namespace quivanel::data
