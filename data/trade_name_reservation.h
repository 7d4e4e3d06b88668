#pragma once
// Two stores that give one trade name to two suppliers at the same time must not both commit: the
// uniqueness check of each reads before the other commits. Before its last check, a store that
// writes a trade name reserves it in a transaction of its own, held until the store has ended: a
// second store of the same name waits there for the first, and its check then sees the first
// one's name. The reservation is a row of FORNECED that is inserted and never committed (no reader
// in read-committed or snapshot transactions sees it); a second insert of the same key waits on
// the primary key until the first is rolled back. The schema needs no table or column of its own,
// and holding it never makes a store of another supplier wait or conflict.
#include <optional>
#include <string>

#include "platform/firebird/transaction.h"

namespace quivanel::fb {
class Connection;
}

namespace quivanel::data {

// The key a trade name is reserved under: "#" and three letters or digits from the name upper-cased
// (a-z only), outside the register's four-digit codes. Two names of one key wait for each other.
std::string tradeNameReservationCode(const std::string& tradeName);

class TradeNameReservation {
public:
    // Waits while another store holds the same name; the reservation lasts until this object ends
    // (rolled back: nothing of it is ever written).
    TradeNameReservation(fb::Connection& connection, const std::string& tradeName);

private:
    std::optional<fb::Transaction> transaction_;
};

// True when a supplier other than `code` has the trade name (the database's UPPER on both sides),
// as `transaction` sees it.
bool tradeNameTakenElsewhere(fb::Transaction& transaction, const std::string& code, const std::string& tradeName);

}  // namespace quivanel::data
