#include "data/duplicate_suppliers.h"

#include "data/save_validation.h"
#include "platform/firebird/call_gate.h"
#include "platform/firebird/connection.h"
#include "platform/firebird/statement.h"
#include "platform/firebird/transaction.h"

#include <unordered_map>

namespace quivanel::data {

namespace {

enum Column { kCodigo = 0, kNome = 1, kNomeFantasia = 2, kCidade = 6, kEstado = 7, kCnpj = 12, kIe = 13 };

std::string textOf(const fb::Value& v) {
    const auto* s = std::get_if<std::string>(&v);
    return s ? *s : std::string();
}

// The database compares texts padded with blanks; the list's keys must not tell "Alfa " from "Alfa".
std::string withoutTrailingBlanks(std::string_view s) {
    const std::size_t end = s.find_last_not_of(' ');
    return std::string(s.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

}  // namespace

std::vector<ReadSupplier> readSuppliers(fb::Connection& connection) {
    const std::string sql = "select " + supplierColumnList() + ", upper(NOMEFANTASIA) from FORNECED order by CODIGO";

    std::vector<ReadSupplier> suppliers;
    // The whole read passes the connection's gate at once, not once a row.
    fb::gated(connection, [&] {
        fb::Transaction transaction = connection.startTransaction(fb::TransactionKind::ReadOnly);
        fb::Statement statement(transaction, sql);
        const auto& columns = statement.columns();
        statement.execute();
        while (statement.fetch()) {
            ReadSupplier s;
            s.row.reserve(kSupplierColumns.size());
            for (std::size_t i = 0; i < kSupplierColumns.size(); ++i) {
                if (statement.isNull(i)) s.row.emplace_back(fb::Null{});
                else if (columns[i].type == fb::ColumnType::Text) s.row.emplace_back(std::string(statement.text(i)));
                else s.row.push_back(statement.value(i));
            }
            s.tradeNameUpper = withoutTrailingBlanks(statement.text(kSupplierColumns.size()));
            s.facts = {textOf(s.row[kCodigo]), textOf(s.row[kNome]), textOf(s.row[kNomeFantasia]), textOf(s.row[kCnpj]),
                       textOf(s.row[kCidade]), textOf(s.row[kIe]), textOf(s.row[kEstado])};
            suppliers.push_back(std::move(s));
        }
        transaction.commit();
    });
    return suppliers;
}

std::vector<TradeNameRows> countTradeNameRows(fb::Connection& connection,
                                              const std::vector<const ReadSupplier*>& suppliers,
                                              const std::function<void(int)>& progress) {
    std::vector<TradeNameRows> counts(suppliers.size(), TradeNameRows{});
    std::unordered_map<std::string, std::vector<std::size_t>> wanted;
    for (std::size_t i = 0; i < suppliers.size(); ++i)
        if (!suppliers[i]->tradeNameUpper.empty()) wanted[suppliers[i]->tradeNameUpper].push_back(i);

    fb::Transaction transaction = connection.startTransaction(fb::TransactionKind::ReadOnly);
    for (std::size_t t = 0; t < std::size(kPropagationTables); ++t) {
        // One pass over the table whatever the number of suppliers asked for; the pass goes through
        // the connection's gate at once, the progress is told on the caller's thread.
        fb::gated(connection, [&] {
            fb::Statement statement(transaction, std::string("select upper(FORNECEDOR), count(*) from ") +
                                                     kPropagationTables[t].table +
                                                     " where FORNECEDOR is not null group by 1");
            statement.execute();
            while (statement.fetch()) {
                const auto found = wanted.find(withoutTrailingBlanks(statement.text(0)));
                if (found == wanted.end()) continue;
                const auto rows = std::get<std::int64_t>(statement.value(1));
                for (std::size_t i : found->second) counts[i][t] += rows;
            }
        });
        if (progress) progress(static_cast<int>(t) + 1);
    }
    transaction.commit();
    return counts;
}

}  // namespace quivanel::data
