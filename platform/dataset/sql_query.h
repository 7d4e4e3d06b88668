#pragma once
// A general-purpose query: close it, give it its statement, open it, read its rows. The rows are
// read whole at open inside a short read-only read-committed transaction, so a query left open holds
// nothing on the server.
#include "platform/dataset/field.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quivanel::fb {
class Connection;
}

namespace quivanel::ds {

class SqlQuery {
public:
    explicit SqlQuery(fb::Connection& connection) : connection_(connection) {}

    void close();
    void setSql(std::string sql);  // only while closed
    const std::string& sql() const { return sql_; }
    void open(const fb::Params& params = {});
    bool active() const { return active_; }

    bool eof() const { return !active_ || current_ >= rows_.size(); }
    void next() { if (!eof()) ++current_; }
    std::size_t rowCount() const { return rows_.size(); }

    // Fields of the current row.
    const Value& field(std::string_view name) const;
    std::string fieldAsString(std::string_view name) const { return displayText(field(name)); }

private:
    void read(const fb::Params& params);
    fb::Connection& connection_;
    std::string sql_;
    bool active_ = false;
    std::vector<std::string> names_;
    std::vector<Row> rows_;
    std::size_t current_ = 0;
};

}  // namespace quivanel::ds
