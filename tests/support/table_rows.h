#pragma once
// Whole tables as text, to compare the rows of a database before and after an operation.
#include "platform/firebird/connection.h"

#include <map>
#include <string>
#include <vector>

namespace quivanel::fixtures {

// Every row of `table` as "COLUMN=value;..." ("<null>" for NULL), sorted.
std::vector<std::string> tableRows(fb::Connection& connection, const std::string& table);

// FORNECED and the five tables that record suppliers by trade name.
std::map<std::string, std::vector<std::string>> supplierTables(fb::Connection& connection);

}  // namespace quivanel::fixtures
