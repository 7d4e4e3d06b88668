#pragma once
// A prepared SQL statement with "?" parameters, run inside a transaction. Text comes back exactly
// as stored: CHAR columns keep their trailing blanks, bytes above 127 unchanged. A fetch that fails
// raises its error: a result is never silently cut short.
#include "platform/firebird/value.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quivanel::fb {

class Transaction;

class Statement {
public:
    Statement(Transaction& transaction, std::string_view sql);  // prepares
    ~Statement();  // back to its attachment's kept statements when it can run again, else freed; never throws
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    const std::vector<ColumnInfo>& columns() const;
    std::optional<std::size_t> indexOf(std::string_view columnName) const;  // case-insensitive a-z

    // Binds the parameters, in order, and runs the statement; a select is then read with fetch().
    void execute(const Params& params = {});
    bool fetch();  // next row; false after the last

    // Values of the current row.
    bool isNull(std::size_t column) const;
    // Valid until the next fetch. Text and blob columns as stored; dates as "YYYY-MM-DD", times as
    // "HH:MM:SS", timestamps as "YYYY-MM-DD HH:MM:SS"; empty for NULL. Numeric columns throw.
    std::string_view text(std::size_t column) const;
    Value value(std::size_t column) const;
    // The first `count` columns of the current row as stored: NULL, a text exactly as stored where
    // `isText(column)` says the column is read as text, the value otherwise.
    Params rowAsStored(std::size_t count, const std::function<bool(std::size_t column)>& isText) const;

    std::int64_t affectedRows() const;  // of the last execute (insert, update, delete)

    // The server's plan, as isql's "set plan" shows it ("PLAN (T INDEX (IX))"); empty when the
    // server gives none.
    std::string plan() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace quivanel::fb
