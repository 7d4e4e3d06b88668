#pragma once
// The register's own tables in the suite database (db/historico.sql): the history of FORNECED,
// which triggers on it write, and the merges of duplicates. Support installs them; the program only
// looks for them, at start, and works as without them when they are not there. It never makes,
// changes or deletes them, nor any row of the history.
#include <string>

namespace quivanel::fb {
class Connection;
class Transaction;
}  // namespace quivanel::fb

namespace quivanel::data {

// The version of the tables this program reads and writes; a later one keeps what it reads.
inline constexpr int kHistoryVersion = 1;
// From this version on, the suppliers' documents and the pharmacy's own data (qualification).
inline constexpr int kQualificationVersion = 2;
// The version db/historico.sql brings a database to (version 3 adds the event of a change, version
// 4 what lets a re-read take only the suppliers the history lists).
inline constexpr int kScriptVersion = 4;

// The version installed in the database, 0 when the tables are not all there: one query of the
// catalogue and, when they are, one of the version table.
int installedHistoryVersion(fb::Connection& connection);
// Whether the tables are there as `transaction` sees them (the merge asks in its own).
bool historyInstalled(fb::Transaction& transaction);

// Who the triggers record for this program's changes: the signed-in user and the workstation
// number, set in the session of this attachment and of every later one.
void setHistorySession(fb::Connection& connection, const std::string& user, const std::string& workstation);

}  // namespace quivanel::data
