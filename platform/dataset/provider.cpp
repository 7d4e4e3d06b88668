#include "platform/dataset/provider.h"

#include "platform/dataset/errors.h"
#include "platform/firebird/call_gate.h"
#include "platform/firebird/connection.h"
#include "platform/firebird/error.h"
#include "platform/firebird/statement.h"
#include "platform/firebird/transaction.h"
#include "platform/text/casing.h"
#include "platform/trace/trace.h"

#include <optional>

namespace quivanel::ds {
namespace {

constexpr auto kRecordSet = trace::Layer::RecordSet;
// More changed rows than this are read faster with everything else.
constexpr std::size_t kMostChanged = 64;

std::string rowsText(std::size_t n) { return std::to_string(n) + (n == 1 ? " row" : " rows"); }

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
    if (auto i = indexOfField(fields, key)) return *i;
    throw fb::Error(fb::ErrorKind::Other, "apply", "a chave " + key + " n\xE3o est\xE1 entre os campos lidos");
}

// The current row of a reading statement, text exactly as stored.
Row rowOf(const fb::Statement& statement, const std::vector<FieldDef>& fields) {
    return statement.rowAsStored(fields.size(), [&](std::size_t i) { return fields[i].type == FieldType::Text; });
}

ReadResult readAll(fb::Transaction& transaction, const std::string& selectSql, const fb::Params& params) {
    ReadResult result;
    fb::Statement statement(transaction, selectSql);
    for (const auto& column : statement.columns()) result.fields.push_back(toFieldDef(column));
    statement.execute(params);
    while (statement.fetch()) result.rows.push_back(rowOf(statement, result.fields));
    return result;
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
            // Each changed column must still hold what was read, or already what is written: a
            // column another user changed meanwhile to something else is not overwritten unseen,
            // while changes to other columns, and the same change made twice, go through.
            std::string sets, unchanged;
            fb::Params asRead;
            for (std::size_t i = 0; i < fields.size(); ++i) {
                if (change.current[i] == change.original[i]) continue;
                sets += (sets.empty() ? "" : ", ") + fields[i].name + " = ?";
                params.push_back(change.current[i]);
                unchanged += " and (" + fields[i].name + " is not distinct from ? or " + fields[i].name +
                             " is not distinct from ?)";
                asRead.push_back(change.original[i]);
                asRead.push_back(change.current[i]);
            }
            if (sets.empty()) return {};
            sql = "update " + table + " set " + sets + " where " + fields[key].name + " = ?" + unchanged;
            params.push_back(change.original[key]);
            params.insert(params.end(), asRead.begin(), asRead.end());
            break;
        }
        case ChangeKind::Delete:
            // The row must still hold every column as read: a row another user changed meanwhile
            // is not deleted with that change unseen.
            sql = "delete from " + table + " where " + fields[key].name + " = ?";
            params.push_back(change.original[key]);
            for (std::size_t i = 0; i < fields.size(); ++i) {
                if (i == key) continue;
                sql += " and " + fields[i].name + " is not distinct from ?";
                params.push_back(change.original[i]);
            }
            break;
    }
    return {sql, params};
}

}  // namespace

Provider::Provider(fb::Connection& connection, std::string table, std::string keyField)
    : connection_(connection), table_(std::move(table)), keyField_(std::move(keyField)) {}

ReadResult Provider::read(const std::string& selectSql, const fb::Params& params) const {
    const auto start = trace::Clock::now();
    // The whole read passes the connection's gate at once, not once a row.
    ReadResult result = fb::gated(connection_, [&] { return readInline(selectSql, params); });
    trace::line(kRecordSet,
                [&] { return "read " + table_ + ": " + rowsText(result.rows.size()) + " in " + trace::since(start); });
    return result;
}

ReadResult Provider::readInline(const std::string& selectSql, const fb::Params& params) const {
    fb::Transaction transaction = connection_.startTransaction(fb::TransactionKind::Snapshot);
    const auto seal = sealOf(transaction);
    ReadResult result = readAll(transaction, selectSql, params);
    result.mark = {transaction.oldestActive(), connection_.generation(), result.rows.size(), seal};
    transaction.commit();
    return result;
}

// What a re-read found: the whole table, or the rows written since and where they go.
struct Provider::Reread {
    ReadMark mark;
    std::optional<ReadResult> whole;
    RowMerge merge;
};

ReadMark Provider::reread(const std::string& selectSql, const fb::Params& params, std::vector<FieldDef>& fields,
                          std::vector<Row>& rows, const ReadMark& since) const {
    const auto start = trace::Clock::now();
    Reread found = fb::gated(connection_, [&] { return rereadInline(selectSql, params, fields, rows, since); });
    // The window paints from the cache while the gate's worker reads: it changes here, on the
    // cache's own thread, once the reading has ended.
    const bool incremental = !found.whole;
    const bool listed = incremental && found.merge.listedByLog;
    if (found.whole) {
        fields = std::move(found.whole->fields);
        rows = std::move(found.whole->rows);
    } else {
        applyMerge(rows, std::move(found.merge));
    }
    trace::line(kRecordSet, [&] {
        return "re-read " + table_ +
               (listed ? ", only the rows its change log lists: " : incremental ? ", only the rows written since: "
                                                                                : " whole: ") +
               rowsText(found.mark.rowsFetched) + " read, " + rowsText(rows.size()) + " held, in " +
               trace::since(start);
    });
    return found.mark;
}

Provider::Reread Provider::rereadInline(const std::string& selectSql, const fb::Params& params,
                                        const std::vector<FieldDef>& fields, const std::vector<Row>& rows,
                                        const ReadMark& since) const {
    fb::Transaction transaction = connection_.startTransaction(fb::TransactionKind::Snapshot);
    Reread found{{transaction.oldestActive(), connection_.generation()}, std::nullopt, {}};
    const auto plain = since.valid() && since.generation == found.mark.generation && params.empty()
                           ? plainOverTable(selectSql)
                           : std::nullopt;
    // When the cache may take only what was written since, the log's seal comes with what it lists,
    // in one statement.
    const auto listing = plain ? listingOf(transaction, *plain, since.oldestActive) : std::nullopt;
    found.mark.logSeal = plain ? (listing ? std::optional(listing->seal) : std::nullopt) : sealOf(transaction);
    if (plain) {
        if (auto merge = readChanges(transaction, *plain, fields, rows, since, listing)) {
            transaction.commit();
            found.mark.rowsFetched = merge->changed.size();
            found.merge = std::move(*merge);
            return found;
        }
    }
    found.whole = readAll(transaction, selectSql, params);
    transaction.commit();
    found.mark.rowsFetched = found.whole->rows.size();
    return found;
}

// Read first in every read of a provider with a change log: a log whose seal moved between two
// reads may have missed what was written between them. A log that cannot be read is no log.
std::optional<std::int64_t> Provider::sealOf(fb::Transaction& transaction) const {
    if (!log_) return std::nullopt;
    try {
        return log_->seal(transaction);
    } catch (const fb::Error& error) {
        trace::line(kRecordSet, [&] { return "change log of " + table_ + " not read: " + error.what(); });
        return std::nullopt;
    }
}

// A plain statement over this provider's table: the only one whose changed rows can be read alone.
std::optional<PlainSelect> Provider::plainOverTable(const std::string& selectSql) const {
    auto plain = parsePlainSelect(selectSql);
    if (!plain || text::upperAscii(plain->table) != text::upperAscii(table_)) return std::nullopt;
    return plain;
}

std::optional<ChangeLog::Listing> Provider::listingOf(fb::Transaction& transaction, const PlainSelect& plain,
                                                     std::int64_t oldestActive) const {
    if (!log_) return std::nullopt;
    try {
        return log_->listSince(transaction, oldestActive, kMostChanged, plain.columns);
    } catch (const fb::Error& error) {
        trace::line(kRecordSet, [&] { return "change log of " + table_ + " not read: " + error.what(); });
        return std::nullopt;
    }
}

std::optional<RowMerge> Provider::readChanges(fb::Transaction& transaction, const PlainSelect& plain,
                                              const std::vector<FieldDef>& fields, const std::vector<Row>& rows,
                                              const ReadMark& since,
                                              const std::optional<ChangeLog::Listing>& listing) const {
    const auto key = indexOfField(fields, keyField_), order = indexOfField(fields, plain.orderBy);
    if (!key || !order) return std::nullopt;
    if (listing && listing->written && since.logSeal == listing->seal)
        if (auto merge = readLoggedChanges(transaction, plain, fields, rows, *key, *order, *listing->written))
            return merge;

    constexpr std::size_t kLocationSize = 8;
    // One pass over the table that reads no column: how many rows it holds and where the rows
    // written since lie (each row's location, RDB$DB_KEY, is eight bytes). The locations come as
    // text, cut one location past the most that are worth it, rather than as a blob, which would
    // cost three more calls to the server.
    const std::string room = std::to_string((kMostChanged + 1) * kLocationSize);
    fb::Statement where(transaction, "select count(*), cast(substring(list(iif(RDB$RECORD_VERSION >= ?, RDB$DB_KEY, "
                                     "null), '') from 1 for " + room + ") as varchar(" + room +
                                         ") character set octets) from " + plain.table);
    where.execute({since.oldestActive});
    if (!where.fetch()) return std::nullopt;
    const auto tableRows = std::get<std::int64_t>(where.value(0));
    const std::string locations(where.isNull(1) ? std::string_view{} : where.text(1));
    if (locations.size() % kLocationSize != 0 || locations.size() / kLocationSize > kMostChanged) return std::nullopt;

    std::vector<Row> changed;
    if (!locations.empty()) {
        fb::Statement row(transaction, "select " + plain.columns + " from " + plain.table + " where RDB$DB_KEY = ?");
        if (row.columns().size() != fields.size()) return std::nullopt;
        for (std::size_t at = 0; at < locations.size(); at += kLocationSize) {
            row.execute({locations.substr(at, kLocationSize)});
            if (!row.fetch()) return std::nullopt;
            changed.push_back(rowOf(row, fields));
        }
    }
    return planMerge(rows, std::move(changed), *key, *order, tableRows);
}

// The rows the change log lists, read with the list or by their key: no pass over the table. Every
// row written since the last read was written by a transaction numbered at or above the oldest one
// active when that read began, and the log lists it, deleted or not.
std::optional<RowMerge> Provider::readLoggedChanges(fb::Transaction& transaction, const PlainSelect& plain,
                                                    const std::vector<FieldDef>& fields, const std::vector<Row>& rows,
                                                    std::size_t key, std::size_t order,
                                                    const std::vector<ChangeLog::Written>& written) const {
    std::vector<Row> found;
    std::vector<Value> keys;
    std::optional<fb::Statement> byKey;
    for (const ChangeLog::Written& w : written) {
        keys.push_back(w.key);
        if (w.read) {
            if (w.row) {
                if (w.row->size() != fields.size()) return std::nullopt;
                found.push_back(*w.row);
            }
            continue;
        }
        if (!byKey) {
            byKey.emplace(transaction, "select " + plain.columns + " from " + plain.table + " where " + keyField_ + " = ?");
            if (byKey->columns().size() != fields.size()) return std::nullopt;
        }
        byKey->execute({w.key});
        if (byKey->fetch()) found.push_back(rowOf(*byKey, fields));
    }
    RowMerge merge = planKeyedMerge(rows, std::move(found), keys, key, order);
    merge.listedByLog = true;
    return merge;
}

void Provider::apply(const std::vector<FieldDef>& fields, const std::vector<Change>& changes) const {
    // The whole apply passes the connection's gate at once, as a read does.
    fb::gated(connection_, [&] {
        fb::Transaction transaction = connection_.startTransaction();
        apply(fields, changes, transaction);
        transaction.commit();
    });
}

void Provider::apply(const std::vector<FieldDef>& fields, const std::vector<Change>& changes,
                     fb::Transaction& transaction) const {
    const auto start = trace::Clock::now();
    try {
        fb::gated(connection_, [&] { applyChanges(fields, changes, transaction); });
    } catch (...) {
        trace::line(kRecordSet, [&] { return "apply to " + table_ + " refused after " + trace::since(start); });
        throw;
    }
    trace::line(kRecordSet, [&] {
        return "apply to " + table_ + ": " + std::to_string(changes.size()) +
               (changes.size() == 1 ? " change" : " changes") + " written in " + trace::since(start);
    });
}

void Provider::applyChanges(const std::vector<FieldDef>& fields, const std::vector<Change>& changes,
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
