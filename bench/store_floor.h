#pragma once
// The one-row physical floor of storing an edited supplier: the database work a store must do,
// done directly with prepared statements, and no more. The store benchmarks time the window's
// store against it in the same run, on the same database (its triggers fire in the floor too).
#include "platform/firebird/connection.h"
#include "platform/firebird/statement.h"

#include <string>

namespace quivanel::bench {

// The validation's check for another supplier of the same trade name.
inline constexpr const char* kSameTradeNameSql = "select CODIGO from FORNECED where upper(NOMEFANTASIA) = upper(?)";

// Every column of the one supplier of a code, as the record set reads a row.
std::string oneRowSql();

void fetchAll(fb::Statement& statement, const fb::Params& params = {});

// The checks of the supplier `code` of `cnpj` (trade name "INSUMOS FARMA <code>", as the benchmark
// rows are filled) in one read-only transaction, the update of its TEL and its commit, and a read
// of the one row written.
void floorStore(fb::Connection& connection, const std::string& code, const std::string& cnpj, const std::string& tel);

}  // namespace quivanel::bench
