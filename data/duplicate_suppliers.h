#pragma once
// The register read for the duplicates list, and how many rows of the five tables that record
// suppliers by trade name carry each supplier's name.
#include "data/table_columns.h"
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

// Rows of NFISCAL, COMPRAS, ESTLOTE, MOVEST and COMPEDID (in that order) whose FORNECEDOR is the
// trade name in the database's UPPER.
using TradeNameRows = std::array<std::int64_t, 5>;

// The rows of each supplier given. Where the table has the expression index on upper(FORNECEDOR)
// of db/indexes.sql, only the rows of those names are read, through it; otherwise one pass over the
// whole table. `progress` hears after each table.
std::vector<TradeNameRows> countTradeNameRows(fb::Connection& connection,
                                              const std::vector<const ReadSupplier*>& suppliers,
                                              const std::function<void(int tablesDone)>& progress = {});

}  // namespace quivanel::data
