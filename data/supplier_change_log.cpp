#include "data/supplier_change_log.h"

#include "platform/firebird/statement.h"
#include "platform/firebird/transaction.h"

#include <algorithm>

namespace quivanel::data {
namespace {

// The history is trusted only while its trigger and the triggers that keep its two numbers are all
// switched on: switching one off moves the seal once, but every change made while it stays off is
// missed too, and so the seal alone cannot tell.
#define QUIVANEL_TRIGGERS_ON                                                                               \
    "(select count(*) from RDB$TRIGGERS where RDB$TRIGGER_NAME in ('QUIVANEL_HIST_FORNECED_AIUD', "        \
    "'QUIVANEL_HIST_LACUNA_AUD', 'QUIVANEL_HIST_LACUNA_CAMPO_AUD', 'QUIVANEL_HIST_LACUNA_DDL') "            \
    "and coalesce(RDB$TRIGGER_INACTIVE, 0) = 0) = 4"

constexpr const char* kSeal = "select gen_id(QUIVANEL_HIST_LACUNA, 0) from RDB$DATABASE where " QUIVANEL_TRIGGERS_ON;

// The seal, the highest transaction whose changes the history may lack, and the history's rows of
// the transactions numbered from the one given, found by TRANSACAO through its index (one row of
// NULLs when there are none). A change of a supplier's code is listed under its new code; the old
// one is in the changed field's row, as CHAR(4) like the key it was.
constexpr const char* kListing =
    "select s.LACUNA, s.PERDA, h.CODIGO, cast(c.ANTES as char(4)) from "
    "(select gen_id(QUIVANEL_HIST_LACUNA, 0) as LACUNA, gen_id(QUIVANEL_HIST_PERDA, 0) as PERDA from RDB$DATABASE "
    "where " QUIVANEL_TRIGGERS_ON ") s "
    "left join QUIVANEL_HIST_FORNECED h on h.TRANSACAO >= ? "
    "left join QUIVANEL_HIST_CAMPO c on c.ALTERACAO = h.ID and c.CAMPO = 'CODIGO' and h.OPERACAO = 'A'";

#undef QUIVANEL_TRIGGERS_ON

class SupplierHistoryLog final : public ds::ChangeLog {
public:
    std::optional<std::int64_t> seal(fb::Transaction& transaction) const override {
        fb::Statement statement(transaction, kSeal);
        statement.execute();
        if (!statement.fetch()) return std::nullopt;
        return std::get<std::int64_t>(statement.value(0));
    }

    std::optional<Listing> listSince(fb::Transaction& transaction, std::int64_t oldestActive,
                                     std::size_t most) const override {
        fb::Statement statement(transaction, kListing);
        statement.execute({oldestActive});
        if (!statement.fetch()) return std::nullopt;
        Listing listing{std::get<std::int64_t>(statement.value(0)), std::nullopt};
        // A change the history lacks belongs to a transaction the last read may not have seen.
        if (std::get<std::int64_t>(statement.value(1)) >= oldestActive) return listing;
        std::vector<ds::Value> keys;
        const auto add = [&](const ds::Value& key) {
            if (fb::isNull(key) || std::find(keys.begin(), keys.end(), key) != keys.end()) return true;
            keys.push_back(key);
            return keys.size() <= most;
        };
        do {
            if (!add(statement.value(2)) || !add(statement.value(3))) return listing;
        } while (statement.fetch());
        listing.keys = std::move(keys);
        return listing;
    }
};

}  // namespace

std::shared_ptr<const ds::ChangeLog> supplierChangeLog() {
    static const auto log = std::make_shared<const SupplierHistoryLog>();
    return log;
}

}  // namespace quivanel::data
