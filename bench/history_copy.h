#pragma once
// A copy of a benchmark's database with the register's own tables (db/historico.sql) installed.
#include "bench/supplier_rows.h"
#include "platform/firebird/connection.h"

#include <filesystem>

namespace quivanel::bench {

// Runs db/historico.sql on the database file `database` (not attached meanwhile), as support does
// through isql.
void installHistory(const std::filesystem::path& database);

// Made once beside the original (embedded, before the copy is attached) and reached as `settings`
// reach the original. With `suppliers` fewer than the original holds, the copy keeps only that
// many, those of the codes around the middle one (5000), as a smaller pharmacy's register.
fb::ConnectionSettings withHistory(const fb::ConnectionSettings& settings, int suppliers = kSupplierRows);

}  // namespace quivanel::bench
