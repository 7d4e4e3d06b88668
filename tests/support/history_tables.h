#pragma once
// The register's own tables added to a test database as support adds them to the suite's.
#include <filesystem>
#include <string>

namespace quivanel::fixtures {

// Runs db/historico.sql on `database` with isql, twice: the second run must find everything in
// place and end without error too. Through the embedded engine unless `server` ("host/port") and
// `password` (SYSDBA's) are given; an embedded file must not be held by this process meanwhile.
void installHistoryTables(const std::filesystem::path& database, const std::string& server = {},
                          const std::string& password = {});

// The same with the script as version 1 shipped it (tests/support/sql/historico-versao-1.sql,
// never changed), for a database that a later script then upgrades.
void installHistoryTablesVersion1(const std::filesystem::path& database);

}  // namespace quivanel::fixtures
