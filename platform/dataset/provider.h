#pragma once
// Reads a whole table through its reading statement, and writes a record set's pending changes
// back, each row located by its key column alone, all in one transaction.
#include "platform/dataset/field.h"

#include <string>
#include <vector>

namespace quivanel::fb {
class Connection;
class Transaction;
}  // namespace quivanel::fb

namespace quivanel::ds {

enum class ChangeKind { Insert, Update, Delete };

struct Change {
    ChangeKind kind;
    Row original;  // the row as read (Update, Delete)
    Row current;   // the row as stored (Insert, Update)
};

struct ReadResult {
    std::vector<FieldDef> fields;
    std::vector<Row> rows;
};

class Provider {
public:
    Provider(fb::Connection& connection, std::string table, std::string keyField);

    const std::string& table() const { return table_; }
    const std::string& keyField() const { return keyField_; }

    ReadResult read(const std::string& selectSql, const fb::Params& params = {}) const;

    // Sends the changes in order in one transaction; at the first refused statement it rolls back
    // and rethrows that statement's error (a tolerance of no errors). An update finds its row by
    // the key and by the values read of the columns it changes: one that finds no row is refused
    // as a change made meanwhile by another user (fb::Error, UpdateConflict), or with
    // RowDeletedError when the row is gone. A delete that finds no row is refused as changed.
    void apply(const std::vector<FieldDef>& fields, const std::vector<Change>& changes) const;
    // The same inside a transaction of the caller's, which commits or rolls it back.
    void apply(const std::vector<FieldDef>& fields, const std::vector<Change>& changes,
               fb::Transaction& transaction) const;

private:
    bool rowExists(fb::Transaction& transaction, const std::string& keyColumn, const Value& key) const;

    ReadResult readInline(const std::string& selectSql, const fb::Params& params) const;
    fb::Connection& connection_;
    std::string table_;
    std::string keyField_;
};

}  // namespace quivanel::ds
