#pragma once
// A general-purpose query: close it, give it its statement, open it, read its rows. The rows are
// read whole at open inside a short read-only read-committed transaction, so a query left open holds
// nothing on the server; or, when the open is given one, inside a transaction of the caller's.
#include "platform/dataset/field.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quivanel::fb {
class Connection;
class Transaction;
}  // namespace quivanel::fb

namespace quivanel::ds {

class SqlQuery {
public:
    explicit SqlQuery(fb::Connection& connection) : connection_(connection) {}

    void close();
    void setSql(std::string sql);  // only while closed
    const std::string& sql() const { return sql_; }
    // Reads the rows; inside `within` when given, seeing what it wrote and has not committed yet.
    void open(const fb::Params& params = {}, fb::Transaction* within = nullptr);
    bool active() const { return active_; }

    bool eof() const { return !active_ || current_ >= rows_.size(); }
    void next() { if (!eof()) ++current_; }
    std::size_t rowCount() const { return rows_.size(); }

    // Fields of the current row.
    const Value& field(std::string_view name) const;
    std::string fieldAsString(std::string_view name) const { return displayText(field(name)); }

private:
    void read(fb::Transaction& transaction, const fb::Params& params, std::vector<std::string>& names,
              std::vector<Row>& rows) const;

    fb::Connection& connection_;
    std::string sql_;
    bool active_ = false;
    std::vector<std::string> names_;
    std::vector<Row> rows_;
    std::size_t current_ = 0;
};

}  // namespace quivanel::ds
