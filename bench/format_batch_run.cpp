/*
 * Times one run over the suppliers in two ways: by clicking the real window's button, and by
 * sending the bare SQL on a connection, so that a caller can divide the first by the second. In
 * both, the window or the connection is set up before the clock starts. Both write names into the
 * database they are given, so a comparison needs a separate copy for each.
 */
#include "bench/format_batch_run.h"

#include "bench/bench_window.h"
#include "data/trade_name_tables.h"
#include "data/store_batch.h"
#include "platform/firebird/statement.h"
#include "platform/firebird/transaction.h"
#include "window/rules/cnpj_rules.h"
#include "window/rules/name_rules.h"

#include <array>
#include <chrono>
#include <optional>
#include <stdexcept>

namespace quivanel::bench {
namespace {

// As the window's validation and the propagation ask them.
constexpr const char* kSameTradeNameSql = "select CODIGO from FORNECED where upper(NOMEFANTASIA) = upper(?)";
constexpr const char* kUpdateNamesSql = "update FORNECED set NOME = ?, NOMEFANTASIA = ? where CODIGO = ?";
// The name is the same for every supplier: within a transaction, Firebird lets a new savepoint
// replace the earlier one of that name, so they do not pile up.
constexpr const char* kSavepointSql = "SAVEPOINT SUPPLIER_STORE";

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A parameter cannot stand for a table's name, so that part is joined into the text; the new and
// old trade names stay parameters, in that order.
std::string carrySql(const data::PropagationTable& table) {
    return std::string("update ") + table.table + " set FORNECEDOR = ? where upper(FORNECEDOR) = upper(?)";
}

}  // namespace

double secondsOfTheBatch(const std::filesystem::path& folder, const fb::ConnectionSettings& settings,
                         widgets::RecordingMessageService& messages) {
    BenchWindow window(folder, settings, messages);
    window.form.startHistory("01");  // as the sign-in does; nothing without the history's tables

    const auto start = std::chrono::steady_clock::now();
    window.form.BitBtn2Click();
    const double seconds = secondsSince(start);

    // Checked after the clock has stopped. Of several messages, the error quotes the first.
    if (messages.recorded.size() != 1 || messages.recorded[0].text != "Pronto")
        throw std::runtime_error("the batch did not end with \"Pronto\": " +
                                 (messages.recorded.empty() ? std::string("nothing") : messages.recorded[0].text));
    return seconds;
}

double secondsOfTheFloor(const fb::ConnectionSettings& settings, const std::vector<BatchSupplier>& suppliers) {
    fb::Connection connection(settings);
    connection.open();
    const data::StoreBatchBound bound;
    // The transaction is declared first because the statements are built on it; members are
    // destroyed in reverse, so the statements go before it.
    struct Prepared {
        fb::Transaction transaction;
        fb::Statement savepoint{transaction, kSavepointSql}, sameTradeName{transaction, kSameTradeNameSql},
            updateNames{transaction, kUpdateNamesSql};
    };
    // Fetches to the end, so that the whole cost of a query is counted and not just its first row.
    auto readAll = [](fb::Statement& statement, const fb::Params& params) {
        statement.execute(params);
        while (statement.fetch()) {
        }
    };
    std::optional<Prepared> batch;
    std::size_t stores = 0;
    std::chrono::steady_clock::time_point started;
    const auto start = std::chrono::steady_clock::now();
    for (const BatchSupplier& s : suppliers) {
        // Tested before a supplier's work starts, so one supplier is never split between
        // transactions, though the time bound can be overrun by the last one. Were the bound 100
        // stores, the 101st supplier would open the next transaction.
        if (!batch || stores >= bound.stores || std::chrono::steady_clock::now() - started >= bound.time) {
            if (batch) batch->transaction.commit();
            // Without this, emplace would start the new transaction while the old statements and
            // transaction still existed.
            batch.reset();
            batch.emplace(connection.startTransaction());
            started = std::chrono::steady_clock::now();
            stores = 0;
        }
        const std::string nome = window::trocaCaracterEspecial(window::formataNome(s.nome), true);
        batch->savepoint.execute();
        fb::Statement sameCnpj(batch->transaction, window::cnpjUniquenessSql(s.cnpj));  // its text holds the CNPJ
        readAll(sameCnpj, {});
        readAll(batch->sameTradeName, {s.nomeFantasia});
        if (!s.tradeNameBefore.empty())
            for (const data::PropagationTable& table : data::kPropagationTables) {
                fb::Statement carry(batch->transaction, carrySql(table));  // kept prepared by the connection
                carry.execute({s.nomeFantasia, s.tradeNameBefore});
            }
        batch->updateNames.execute({nome, s.nomeFantasia, s.code});
        ++stores;
    }
    // Commits the last, partly filled transaction inside the timed span; there is none when the
    // list is empty.
    if (batch) batch->transaction.commit();
    return secondsSince(start);
}

}  // namespace quivanel::bench
