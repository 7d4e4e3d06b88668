#include "data/supplier_change_log.h"

#include "platform/firebird/statement.h"
#include "platform/firebird/transaction.h"

#include <algorithm>

namespace quivanel::data {
namespace {

// The history's trigger numbers its rows with the writing transaction (TRANSACAO), indexed. A
// change of a supplier's code is listed under its new code; the old one is in the changed field's
// row, as CHAR(4) like the key it was.
constexpr const char* kWrittenSince =
    "select h.CODIGO, cast(c.ANTES as char(4)) from QUIVANEL_HIST_FORNECED h "
    "left join QUIVANEL_HIST_CAMPO c on c.ALTERACAO = h.ID and c.CAMPO = 'CODIGO' and h.OPERACAO = 'A' "
    "where h.TRANSACAO >= ?";

// The seal, while the history's trigger and the three that move the seal are all switched on: a
// trigger switched off moved the seal once, but every change made while it stays off is missed
// too, and so the seal alone cannot tell.
constexpr const char* kSeal =
    "select gen_id(QUIVANEL_HIST_LACUNA, 0) from RDB$DATABASE where (select count(*) from RDB$TRIGGERS "
    "where RDB$TRIGGER_NAME in ('QUIVANEL_HIST_FORNECED_AIUD', 'QUIVANEL_HIST_LACUNA_AUD', "
    "'QUIVANEL_HIST_LACUNA_CAMPO_AUD', 'QUIVANEL_HIST_LACUNA_DDL') and coalesce(RDB$TRIGGER_INACTIVE, 0) = 0) = 4";

class SupplierHistoryLog final : public ds::ChangeLog {
public:
    std::optional<std::int64_t> seal(fb::Transaction& transaction) const override {
        fb::Statement statement(transaction, kSeal);
        statement.execute();
        if (!statement.fetch()) return std::nullopt;
        return std::get<std::int64_t>(statement.value(0));
    }

    std::optional<std::vector<ds::Value>> keysWrittenSince(fb::Transaction& transaction, std::int64_t oldestActive,
                                                           std::size_t most) const override {
        fb::Statement statement(transaction, kWrittenSince);
        statement.execute({oldestActive});
        std::vector<ds::Value> keys;
        const auto add = [&](const ds::Value& key) {
            if (fb::isNull(key) || std::find(keys.begin(), keys.end(), key) != keys.end()) return true;
            keys.push_back(key);
            return keys.size() <= most;
        };
        while (statement.fetch())
            if (!add(statement.value(0)) || !add(statement.value(1))) return std::nullopt;
        return keys;
    }
};

}  // namespace

std::shared_ptr<const ds::ChangeLog> supplierChangeLog() {
    static const auto log = std::make_shared<const SupplierHistoryLog>();
    return log;
}

}  // namespace quivanel::data
