#include "data/supplier_change_log.h"

#include "platform/firebird/statement.h"
#include "platform/firebird/transaction.h"

#include <algorithm>
#include <string>

namespace quivanel::data {
namespace {

// The history is trusted only while its trigger and the triggers that keep its two numbers are all
// switched on: switching one off moves the seal once, but every change made while it stays off is
// missed too, and so the seal alone cannot tell.
const std::string kTriggersOn =
    "(select count(*) from RDB$TRIGGERS where RDB$TRIGGER_NAME in ('QUIVANEL_HIST_FORNECED_AIUD', "
    "'QUIVANEL_HIST_LACUNA_AUD', 'QUIVANEL_HIST_LACUNA_CAMPO_AUD', 'QUIVANEL_HIST_LACUNA_DDL') "
    "and coalesce(RDB$TRIGGER_INACTIVE, 0) = 0) = 4";

const std::string kSeal = "select gen_id(QUIVANEL_HIST_LACUNA, 0) from RDB$DATABASE where " + kTriggersOn;

// The seal, the highest transaction whose changes the history may lack, and the history's rows of
// the transactions numbered from the one given, found by TRANSACAO through its index (one row of
// NULLs when there are none), each with its supplier as it stands now (its key NULL when deleted),
// found by the primary key. A change of a supplier's code is listed under its new code; the old
// one is in the changed field's row, as CHAR(4) like the key it was.
std::string listingSql(std::string_view columns) {
    return "select s.LACUNA, s.PERDA, h.CODIGO, cast(c.ANTES as char(4)), f.* from "
           "(select gen_id(QUIVANEL_HIST_LACUNA, 0) as LACUNA, gen_id(QUIVANEL_HIST_PERDA, 0) as PERDA "
           "from RDB$DATABASE where " + kTriggersOn + ") s "
           "left join QUIVANEL_HIST_FORNECED h on h.TRANSACAO >= ? "
           "left join QUIVANEL_HIST_CAMPO c on c.ALTERACAO = h.ID and c.CAMPO = 'CODIGO' and h.OPERACAO = 'A' "
           "left join (select CODIGO as QUIVANEL_CHAVE, " + std::string(columns) + " from FORNECED) f "
           "on f.QUIVANEL_CHAVE = h.CODIGO";
}

constexpr std::size_t kSupplierThere = 4;  // the listing's column that is NULL when the supplier holds no row
constexpr std::size_t kSupplierFrom = 5;   // and its first column of the supplier

class SupplierHistoryLog final : public ds::ChangeLog {
public:
    std::optional<std::int64_t> seal(fb::Transaction& transaction) const override {
        fb::Statement statement(transaction, kSeal);
        statement.execute();
        if (!statement.fetch()) return std::nullopt;
        return std::get<std::int64_t>(statement.value(0));
    }

    std::optional<Listing> listSince(fb::Transaction& transaction, std::int64_t oldestActive, std::size_t most,
                                     std::string_view columns) const override {
        fb::Statement statement(transaction, listingSql(columns));
        statement.execute({oldestActive});
        if (!statement.fetch()) return std::nullopt;
        Listing listing{std::get<std::int64_t>(statement.value(0)), std::nullopt};
        // A change the history lacks belongs to a transaction the last read may not have seen.
        if (std::get<std::int64_t>(statement.value(1)) >= oldestActive) return listing;

        const auto& shape = statement.columns();
        const std::size_t supplierColumns = shape.size() - kSupplierFrom;
        std::vector<Written> written;
        const auto entry = [&](const ds::Value& key) -> Written* {
            auto it = std::find_if(written.begin(), written.end(), [&](const Written& w) { return w.key == key; });
            if (it != written.end()) return &*it;
            written.push_back({key});
            return &written.back();
        };
        do {
            if (statement.isNull(2)) continue;  // no history row since
            Written* listed = entry(statement.value(2));
            if (!listed->read) {
                listed->read = true;
                if (!statement.isNull(kSupplierThere)) {
                    ds::Row row;
                    for (std::size_t i = kSupplierFrom; i < kSupplierFrom + supplierColumns; ++i)
                        row.push_back(statement.isNull(i) ? ds::Value{fb::Null{}}
                                      : shape[i].type == fb::ColumnType::Text ? ds::Value{std::string(statement.text(i))}
                                                                              : statement.value(i));
                    listed->row = std::move(row);
                }
            }
            if (!statement.isNull(3)) entry(statement.value(3));
            if (written.size() > most) return listing;
        } while (statement.fetch());
        listing.written = std::move(written);
        return listing;
    }
};

}  // namespace

std::shared_ptr<const ds::ChangeLog> supplierChangeLog() {
    static const auto log = std::make_shared<const SupplierHistoryLog>();
    return log;
}

}  // namespace quivanel::data
