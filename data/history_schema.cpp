/*
 * Finds out whether the history's tables exist, and in which version, and hands the user and
 * workstation to the database session. The catalogue is asked first because a query that names a
 * missing table fails.
 */
#include "data/history_schema.h"

#include "platform/firebird/connection.h"
#include "platform/firebird/statement.h"
#include "platform/firebird/transaction.h"

namespace quivanel::data {
namespace {

constexpr const char* kTablesInCatalogue =
    "select count(*) from RDB$RELATIONS where RDB$RELATION_NAME in "
    "('QUIVANEL_VERSAO', 'QUIVANEL_HIST_FORNECED', 'QUIVANEL_HIST_CAMPO', 'QUIVANEL_HIST_JUNCAO')";

bool tablesThere(fb::Transaction& transaction) {
    fb::Statement statement(transaction, kTablesInCatalogue);
    statement.execute();
    // Four is the number of names in the query above; a database with only some of the tables
    // counts as having none, and a table added to the list must raise it.
    return statement.fetch() && std::get<std::int64_t>(statement.value(0)) == 4;
}

}  // namespace

bool historyInstalled(fb::Transaction& transaction) { return tablesThere(transaction); }

int installedHistoryVersion(fb::Connection& connection) {
    fb::Transaction transaction = connection.startTransaction(fb::TransactionKind::ReadOnly);
    int version = 0;
    if (tablesThere(transaction)) {
        fb::Statement statement(transaction, "select max(VERSAO) from QUIVANEL_VERSAO");
        statement.execute();
        // max over an empty table still gives one row, holding null; the version then stays 0, as
        // without the tables.
        if (statement.fetch() && !statement.isNull(0))
            version = static_cast<int>(std::get<std::int64_t>(statement.value(0)));
    }
    transaction.commit();
    return version;
}

// The values live in the session's context variables, so they outlast the transaction that sets
// them.
void setHistorySession(fb::Connection& connection, const std::string& user, const std::string& workstation) {
    // An executable block: a select would set nothing until its row is fetched.
    connection.setSessionStatement(
        "execute block (U varchar(60) = ?, E varchar(2) = ?) as declare r integer; begin "
        "r = rdb$set_context('USER_SESSION', 'QUIVANEL_USUARIO', :U); "
        "r = rdb$set_context('USER_SESSION', 'QUIVANEL_ESTACAO', :E); end",
        {user, workstation});
}

}  // namespace quivanel::data
