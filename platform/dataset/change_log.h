#pragma once
// A log of a table's writes kept in the database beside it, written by triggers in each writing
// transaction: through it a re-read learns which rows were written since the last read without a
// pass over the table. The log is the database's own (data/ knows its tables); this layer asks it
// two things, each in the reading transaction.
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

    // A number that moves whenever the log may have missed or lost a write (its rows deleted, a
    // write it could not record, its trigger altered or switched off): read first in every read,
    // a re-read may trust the log only when it is still what the last read found. Nothing when
    // the log cannot be read (absent, no right to it).
    virtual std::optional<std::int64_t> seal(fb::Transaction& transaction) const = 0;

    // The keys of the rows written by every transaction numbered `oldestActive` or later, as
    // `transaction` sees the log: each once, in any order, those a write moved a row away from
    // too. Nothing when there are more than `most`, or the log cannot be read.
    virtual std::optional<std::vector<Value>> keysWrittenSince(fb::Transaction& transaction, std::int64_t oldestActive,
                                                               std::size_t most) const = 0;
};

}  // namespace quivanel::ds
