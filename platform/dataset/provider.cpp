#include "platform/dataset/provider.h"

#include "platform/dataset/errors.h"
#include "platform/firebird/call_gate.h"
#include "platform/firebird/connection.h"
#include "platform/firebird/error.h"
#include "platform/firebird/statement.h"
#include "platform/firebird/transaction.h"
#include "platform/text/casing.h"

namespace quivanel::ds {
namespace {

FieldDef toFieldDef(const fb::ColumnInfo& column) {
    FieldDef def;
    def.name = column.name;
    def.type = column.type == fb::ColumnType::Integer ? FieldType::Integer
             : column.type == fb::ColumnType::Float   ? FieldType::Float
                                                      : FieldType::Text;
    def.capacity = column.capacity;
    def.required = !column.nullable;
    return def;
}

std::size_t keyIndex(const std::vector<FieldDef>& fields, const std::string& key) {
    const std::string wanted = text::upperAscii(key);
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (text::upperAscii(fields[i].name) == wanted) return i;
    throw fb::Error(fb::ErrorKind::Other, "apply", "a chave " + key + " n\xE3o est\xE1 entre os campos lidos");
}

// The statement and parameters that write one change.
std::pair<std::string, fb::Params> statementFor(const std::string& table, const std::vector<FieldDef>& fields,
                                                std::size_t key, const Change& change) {
    std::string sql;
    fb::Params params;
    switch (change.kind) {
        case ChangeKind::Insert: {
            std::string columns, marks;
            for (std::size_t i = 0; i < fields.size(); ++i) {
                columns += (i ? ", " : "") + fields[i].name;
                marks += i ? ", ?" : "?";
                params.push_back(change.current[i]);
            }
            sql = "insert into " + table + " (" + columns + ") values (" + marks + ")";
            break;
        }
        case ChangeKind::Update: {
            // Each changed column must still hold what was read: a column another user changed
            // meanwhile is not overwritten unseen, while changes to other columns go through.
            std::string sets, unchanged;
            fb::Params asRead;
            for (std::size_t i = 0; i < fields.size(); ++i) {
                if (change.current[i] == change.original[i]) continue;
                sets += (sets.empty() ? "" : ", ") + fields[i].name + " = ?";
                params.push_back(change.current[i]);
                unchanged += " and " + fields[i].name + " is not distinct from ?";
                asRead.push_back(change.original[i]);
            }
            if (sets.empty()) return {};
            sql = "update " + table + " set " + sets + " where " + fields[key].name + " = ?" + unchanged;
            params.push_back(change.original[key]);
            params.insert(params.end(), asRead.begin(), asRead.end());
            break;
        }
        case ChangeKind::Delete:
            sql = "delete from " + table + " where " + fields[key].name + " = ?";
            params.push_back(change.original[key]);
            break;
    }
    return {sql, params};
}

}  // namespace

Provider::Provider(fb::Connection& connection, std::string table, std::string keyField)
    : connection_(connection), table_(std::move(table)), keyField_(std::move(keyField)) {}

ReadResult Provider::read(const std::string& selectSql, const fb::Params& params) const {
    // The whole read passes the connection's gate at once, not once a row.
    return fb::gated(connection_, [&] { return readInline(selectSql, params); });
}

ReadResult Provider::readInline(const std::string& selectSql, const fb::Params& params) const {
    ReadResult result;
    fb::Transaction transaction = connection_.startTransaction();
    fb::Statement statement(transaction, selectSql);
    for (const auto& column : statement.columns()) result.fields.push_back(toFieldDef(column));
    statement.execute(params);
    const std::size_t n = result.fields.size();
    while (statement.fetch()) {
        Row row;
        row.reserve(n);
        for (std::size_t i = 0; i < n; ++i) {
            if (statement.isNull(i)) row.emplace_back(fb::Null{});
            else if (result.fields[i].type == FieldType::Text) row.emplace_back(std::string(statement.text(i)));
            else row.push_back(statement.value(i));
        }
        result.rows.push_back(std::move(row));
    }
    transaction.commit();
    return result;
}

void Provider::apply(const std::vector<FieldDef>& fields, const std::vector<Change>& changes) const {
    fb::Transaction transaction = connection_.startTransaction();
    apply(fields, changes, transaction);
    transaction.commit();
}

void Provider::apply(const std::vector<FieldDef>& fields, const std::vector<Change>& changes,
                     fb::Transaction& transaction) const {
    const std::size_t key = keyIndex(fields, keyField_);
    for (const Change& change : changes) {
        auto [sql, params] = statementFor(table_, fields, key, change);
        if (sql.empty()) continue;
        fb::Statement statement(transaction, sql);
        statement.execute(params);
        if (change.kind == ChangeKind::Insert || statement.affectedRows() > 0) continue;
        if (change.kind == ChangeKind::Update && !rowExists(transaction, fields[key].name, change.original[key]))
            throw RowDeletedError();
        throw fb::Error(fb::ErrorKind::UpdateConflict, "apply",
                        "O registro foi alterado por outro usu\xE1rio.");
    }
}

bool Provider::rowExists(fb::Transaction& transaction, const std::string& keyColumn, const Value& key) const {
    fb::Statement statement(transaction, "select 1 from " + table_ + " where " + keyColumn + " = ?");
    statement.execute({key});
    return statement.fetch();
}

}  // namespace quivanel::ds
