#pragma once
// The register read for the duplicates list, and how many rows of the five tables that record
// suppliers by trade name carry each supplier's name.
#include "data/table_columns.h"
#include "data/trade_name_tables.h"
#include "platform/firebird/value.h"
#include "window/rules/duplicate_rules.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace quivanel::fb {
class Connection;
}

namespace quivanel::data {

// A supplier as the list read it: every column, so a merge can tell whether it changed since.
struct ReadSupplier {
    fb::Params row;              // the columns of kSupplierColumns, in order
    std::string tradeNameUpper;  // the database's UPPER of NOMEFANTASIA, as the five tables are matched
    window::SupplierFacts facts;
};

// Every supplier, ordered by code.
std::vector<ReadSupplier> readSuppliers(fb::Connection& connection);

// Indices into the keys of every supplier: those whose whole rows are wanted.
using SupplierPick = std::function<std::vector<std::size_t>(const std::vector<window::SupplierFacts>& keys)>;

// The suppliers `pick` chooses from the keys of the whole register (ordered by code: the facts
// without the corporate name and city, which grouping does not look at), in the order it gives
// them, read in one consistent view. Only the keys of the register and the rows picked are held,
// never every row at once.
std::vector<ReadSupplier> readPickedSuppliers(fb::Connection& connection, const SupplierPick& pick);

// The rows of the five tables carrying each supplier's trade name, counted as countRowsOfNames
// of trade_name_tables.h counts names.
std::vector<TradeNameRows> countTradeNameRows(fb::Connection& connection,
                                              const std::vector<const ReadSupplier*>& suppliers,
                                              const std::function<void(int tablesDone)>& progress = {});

}  // namespace quivanel::data
