#pragma once
// The five tables of the suite that record a supplier by its trade name (column FORNECEDOR), and
// everything the register does with them: the match of a trade name in any letter case, carrying
// a new name into their rows and counting their rows of a name.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quivanel::fb {
class Connection;
class Transaction;
}  // namespace quivanel::fb

namespace quivanel::data {

// A table, in the order they are updated and counted: its name, the message shown when a store
// cannot carry the trade name into it, and the title of its count in the duplicates list.
struct PropagationTable {
    const char* table;
    const char* failureMessage;
    const char* countTitle;
};
extern const std::array<PropagationTable, 5> kPropagationTables;

// A trade name matches in any letter case, both sides through the database's UPPER, so that
// letters beyond a-z (which the program's own upper-casing leaves alone) compare the same way:
// "upper(COLUMN) = upper(?)".
std::string sameTradeName(const char* column);

// The key a name is counted under, from the database's UPPER of it: the database compares texts
// padded with blanks, so "Alfa " and "Alfa" are one key.
std::string tradeNameKey(std::string_view upper);

// Gives `newName` to every row of `table` recorded under `oldName`, in any letter case, inside
// `transaction`; the number of rows changed.
std::int64_t carryTradeName(fb::Transaction& transaction, const PropagationTable& table, const std::string& newName,
                            const std::string& oldName);

// Rows of each of the five tables (in their order) whose FORNECEDOR is a trade name.
using TradeNameRows = std::array<std::int64_t, kPropagationTables.size()>;

// The rows of each name given (keys as tradeNameKey gives them; an empty one counts nothing).
// Where the table has the expression index on upper(FORNECEDOR) of db/indexes.sql, only the rows
// of those names are read, through it; otherwise one pass over the whole table. `progress` hears
// after each table.
std::vector<TradeNameRows> countRowsOfNames(fb::Connection& connection, const std::vector<std::string>& names,
                                            const std::function<void(int tablesDone)>& progress = {});

}  // namespace quivanel::data
