#pragma once
// The floor the client layer is measured against: a select read into a cache of rows written
// straight against ibase.h, with nothing between the benchmark and the client library.
#include "platform/firebird/connection.h"
#include "platform/firebird/value.h"

#include <ibase.h>

#include <vector>

namespace quivanel::bench {

using BareRow = std::vector<fb::Value>;

class BareFetch {
public:
    explicit BareFetch(const fb::ConnectionSettings& settings);  // attaches
    ~BareFetch();
    BareFetch(const BareFetch&) = delete;
    BareFetch& operator=(const BareFetch&) = delete;

    // All rows of `select` (text and integer columns only) in one read-committed transaction.
    // A fetch that fails throws: a shortened cache would look like a smaller table.
    std::vector<BareRow> read(const char* select);

private:
    void check(ISC_STATUS result, const char* what);

    isc_db_handle db_ = 0;
    ISC_STATUS_ARRAY status_{};
};

}  // namespace quivanel::bench
