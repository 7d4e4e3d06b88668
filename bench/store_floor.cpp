/*
 * Times nothing itself: it runs three transactions in sequence on the caller's connection, each
 * committed before the next starts, with every query read through to its last row.
 */
#include "bench/store_floor.h"

#include "data/table_columns.h"
#include "platform/firebird/transaction.h"
#include "window/rules/cnpj_rules.h"

namespace quivanel::bench {

std::string oneRowSql() { return "select " + data::supplierColumnList() + " from FORNECED where CODIGO = ?"; }

void fetchAll(fb::Statement& statement, const fb::Params& params) {
    statement.execute(params);
    // The empty body discards the rows; fetching to the end makes the cost of delivering them
    // count.
    while (statement.fetch()) {
    }
}

void floorStore(fb::Connection& connection, const std::string& code, const std::string& cnpj, const std::string& tel) {
    {
        fb::Transaction transaction = connection.startTransaction(fb::TransactionKind::ReadOnly);
        fb::Statement unique(transaction, window::cnpjUniquenessSql(cnpj));
        fetchAll(unique);
        fb::Statement name(transaction, kSameTradeNameSql);
        fetchAll(name, {"INSUMOS FARMA " + code});
        transaction.commit();
    }
    {
        fb::Transaction transaction = connection.startTransaction();
        fb::Statement update(transaction, "update FORNECED set TEL = ? where CODIGO = ?");
        // Values bind by position: TEL first, then CODIGO.
        update.execute({tel, code});
        transaction.commit();
    }
    // Begun after the update's commit, so this read sees the new TEL.
    fb::Transaction transaction = connection.startTransaction(fb::TransactionKind::ReadOnly);
    fb::Statement row(transaction, oneRowSql());
    fetchAll(row, {code});
    transaction.commit();
}

}  // namespace quivanel::bench
