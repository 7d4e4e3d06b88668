#pragma once
// A log of a table's writes kept in the database beside it, written by triggers in each writing
// transaction: through it a re-read learns which rows were written since the last read without a
// pass over the table. The log is the database's own (data/ knows its tables); this layer asks it,
// in the reading transaction, before reading anything else.
#include "platform/dataset/field.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace quivanel::fb {
class Transaction;
}

namespace quivanel::ds {

class ChangeLog {
public:
    virtual ~ChangeLog() = default;

    // A number that moves whenever the log may have missed writes of any transaction (its trigger
    // or its tables altered): a re-read may trust the log only while it is what the last read
    // found. Nothing when the log cannot be read (absent, switched off, no right to it).
    virtual std::optional<std::int64_t> seal(fb::Transaction& transaction) const = 0;

    // A key written since, and the row it holds now when the log read it with the keys.
    struct Written {
        Value key;
        bool read = false;       // false: the caller reads the row
        std::optional<Row> row;  // when read: none, the row was deleted
    };
    struct Listing {
        std::int64_t seal = 0;
        // The keys of the rows written by every transaction numbered `oldestActive` or later, each
        // once, in any order, those a write moved a row away from too; nothing when the log may
        // lack a write of one of those transactions, or lists more than `most` keys.
        std::optional<std::vector<Written>> written;
    };
    // The seal and the keys written since, in one statement, with the rows they hold now read by
    // `columns` (plain column names of the table, as a reading statement lists them); nothing when
    // the log cannot be read.
    virtual std::optional<Listing> listSince(fb::Transaction& transaction, std::int64_t oldestActive,
                                             std::size_t most, std::string_view columns) const = 0;
};

}  // namespace quivanel::ds
