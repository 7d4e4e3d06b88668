/*
 * Runs one statement and keeps its whole result in memory, where a cursor walks it without further
 * calls to the server. open() has read() fill local lists inside the gate and then moves them into
 * the members; field() looks a column up by name in the row at the cursor. To run another
 * statement, call close(), setSql() and open() in that order.
 */
#include "platform/dataset/sql_query.h"

#include "platform/dataset/errors.h"
#include "platform/firebird/call_gate.h"
#include "platform/firebird/connection.h"
#include "platform/firebird/statement.h"
#include "platform/firebird/transaction.h"

namespace quivanel::ds {

void SqlQuery::close() {
    // sql_ stays, so the same statement can be opened again with other parameters.
    active_ = false;
    rows_.clear();
    names_.clear();
    current_ = 0;
}

void SqlQuery::setSql(std::string sql) {
    if (active_) throw DataSetError("Feche a consulta antes de trocar o comando.");
    sql_ = std::move(sql);
}

void SqlQuery::open(const fb::Params& params, fb::Transaction* within) {
    // An open query keeps its rows, and the new parameters are ignored.
    if (active_) return;
    // Filled aside: if the read throws, the query stays closed and its members untouched.
    std::vector<std::string> names;
    std::vector<Row> rows;
    // The whole read passes the connection's gate at once, not once a row.
    fb::gated(connection_, [&] {
        if (within) {
            read(*within, params, names, rows);
            return;
        }
        fb::Transaction transaction = connection_.startTransaction(fb::TransactionKind::ReadOnly);
        read(transaction, params, names, rows);
        transaction.commit();
    });
    names_ = std::move(names);
    rows_ = std::move(rows);
    current_ = 0;
    active_ = true;
}

void SqlQuery::read(fb::Transaction& transaction, const fb::Params& params, std::vector<std::string>& names,
                    std::vector<Row>& rows) const {
    fb::Statement statement(transaction, sql_);
    for (const auto& column : statement.columns()) names.push_back(column.name);
    statement.execute(params);
    while (statement.fetch()) {
        Row row;
        row.reserve(names.size());
        for (std::size_t i = 0; i < names.size(); ++i) row.push_back(statement.value(i));
        rows.push_back(std::move(row));
    }
}

const Value& SqlQuery::field(std::string_view name) const {
    // Also guards the index below. The returned reference points into rows_ and dies with close().
    if (eof()) throw DataSetError("A consulta n\xE3o tem registro atual.");
    for (std::size_t i = 0; i < names_.size(); ++i)
        if (sameColumnName(names_[i], name)) return rows_[current_][i];
    throw DataSetError("Campo n\xE3o encontrado: " + std::string(name));
}

}  // namespace quivanel::ds
