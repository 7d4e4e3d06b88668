#include "data/trade_name_tables.h"

#include "platform/firebird/call_gate.h"
#include "platform/firebird/connection.h"
#include "platform/firebird/statement.h"
#include "platform/firebird/transaction.h"

#include <unordered_map>

namespace quivanel::data {

const std::array<PropagationTable, 5> kPropagationTables = {{
    {"NFISCAL", "Erro ao atualizar nome do fornecedor na tabela \"NFISCAL\" no banco de dados!", "NFISCAL"},
    {"COMPRAS", "Erro ao atualizar nome do fornecedor na tabela \"COMPRAS\" no banco de dados!", "COMPRAS"},
    {"ESTLOTE",
     "Erro ao atualizar nome do fornecedor na tabela \"ESTLOTE\" no banco de dados! Pode haver registros em "
     "duplicidade na tabela de posi\xE7\xE3o atual do estoque: mesmo componente com o mesmo lote com o mesmo "
     "fornecedor e no mesmo local de estoque.",
     "ESTLOTE"},
    {"MOVEST", "Erro ao atualizar nome do fornecedor na tabela \"MOVEST\" no banco de dados!", "MOVEST"},
    {"COMPEDID", "Erro ao atualizar nome do fornecedor na tabela \"COMPEDID\" no banco de dados!", "COMPEDID"},
}};

namespace {

// Whether the server answers `statement` through an index rather than reading the whole table.
bool servedByIndex(const fb::Statement& statement) {
    const std::string plan = statement.plan();
    return plan.find("INDEX") != std::string::npos && plan.find("NATURAL") == std::string::npos;
}

}  // namespace

std::string sameTradeName(const char* column) { return std::string("upper(") + column + ") = upper(?)"; }

std::string tradeNameKey(std::string_view upper) {
    const std::size_t end = upper.find_last_not_of(' ');
    return std::string(upper.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

std::int64_t carryTradeName(fb::Transaction& transaction, const PropagationTable& table, const std::string& newName,
                            const std::string& oldName) {
    fb::Statement update(transaction,
                         std::string("update ") + table.table + " set FORNECEDOR = ? where " + sameTradeName("FORNECEDOR"));
    update.execute({newName, oldName});
    return update.affectedRows();
}

std::vector<TradeNameRows> countRowsOfNames(fb::Connection& connection, const std::vector<std::string>& names,
                                            const std::function<void(int)>& progress) {
    std::vector<TradeNameRows> counts(names.size(), TradeNameRows{});
    std::unordered_map<std::string, std::vector<std::size_t>> wanted;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (!names[i].empty()) wanted[names[i]].push_back(i);

    fb::Transaction transaction = connection.startTransaction(fb::TransactionKind::ReadOnly);
    for (std::size_t t = 0; t < kPropagationTables.size(); ++t) {
        const std::string table = kPropagationTables[t].table;
        // Each table's reading goes through the connection's gate at once, the progress is told on
        // the caller's thread.
        fb::gated(connection, [&] {
            if (wanted.empty()) return;
            // The names matched as a renamed supplier's rows are, one name at a time (grouped in
            // one statement, the server would walk the whole index in its order).
            fb::Statement byName(transaction, "select count(*) from " + table + " where " + sameTradeName("FORNECEDOR"));
            if (servedByIndex(byName)) {
                for (const auto& [name, indices] : wanted) {
                    byName.execute({name});
                    byName.fetch();
                    const auto rows = std::get<std::int64_t>(byName.value(0));
                    for (std::size_t i : indices) counts[i][t] += rows;
                }
                return;
            }
            // Without the index each name would read the whole table: one pass, whatever the
            // number of names.
            fb::Statement pass(transaction,
                               "select upper(FORNECEDOR), count(*) from " + table + " where FORNECEDOR is not null group by 1");
            pass.execute();
            while (pass.fetch()) {
                const auto found = wanted.find(tradeNameKey(pass.text(0)));
                if (found == wanted.end()) continue;
                const auto rows = std::get<std::int64_t>(pass.value(1));
                for (std::size_t i : found->second) counts[i][t] += rows;
            }
        });
        if (progress) progress(static_cast<int>(t) + 1);
    }
    transaction.commit();
    return counts;
}

}  // namespace quivanel::data
