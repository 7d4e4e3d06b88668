#pragma once
// A log of a table's writes kept in the database beside it, written by triggers in each writing
// transaction: through it a re-read learns which rows were written since the last read without a
// pass over the table. The log is the database's own (data/ knows its tables); this layer asks it,
// in the reading transaction, before reading anything else.
#include "platform/dataset/field.h"

#include <cstddef>
#include <cstdint>
#include <optional>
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

    struct Listing {
        std::int64_t seal = 0;
        // The keys of the rows written by every transaction numbered `oldestActive` or later, each
        // once, in any order, those a write moved a row away from too; nothing when the log may
        // lack a write of one of those transactions, or lists more than `most` keys.
        std::optional<std::vector<Value>> keys;
    };
    // The seal and the keys written since, in one statement; nothing when the log cannot be read.
    virtual std::optional<Listing> listSince(fb::Transaction& transaction, std::int64_t oldestActive,
                                             std::size_t most) const = 0;
};

}  // namespace quivanel::ds
