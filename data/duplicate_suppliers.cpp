#include "data/duplicate_suppliers.h"

#include "data/trade_name_tables.h"
#include "platform/firebird/call_gate.h"
#include "platform/firebird/connection.h"
#include "platform/firebird/statement.h"
#include "platform/firebird/transaction.h"

#include <string>
#include <unordered_map>

namespace quivanel::data {

namespace {

constexpr std::size_t kCodigo = supplierColumn("CODIGO"), kNome = supplierColumn("NOME"),
                      kNomeFantasia = supplierColumn("NOMEFANTASIA"), kCidade = supplierColumn("CIDADE"),
                      kEstado = supplierColumn("ESTADO"), kCnpj = supplierColumn("CNPJ"), kIe = supplierColumn("IE");

// Codes asked for in one statement; the text stays the same, so it is kept prepared.
constexpr std::size_t kBatch = 64;
// From one in four suppliers on, the rows picked are read again in one pass over the table: by
// their codes they would cost more.
constexpr std::size_t kWholePassShare = 4;

std::string textOf(const fb::Value& v) {
    const auto* s = std::get_if<std::string>(&v);
    return s ? *s : std::string();
}

fb::Params rowOf(const fb::Statement& statement) {
    const auto& columns = statement.columns();
    return statement.rowAsStored(kSupplierColumns.size(),
                                 [&](std::size_t i) { return columns[i].type == fb::ColumnType::Text; });
}

window::SupplierFacts factsOf(const fb::Params& row) {
    return {textOf(row[kCodigo]), textOf(row[kNome]), textOf(row[kNomeFantasia]), textOf(row[kCnpj]),
            textOf(row[kCidade]), textOf(row[kIe]), textOf(row[kEstado])};
}

// A statement that reads the supplier columns and then upper(NOMEFANTASIA).
ReadSupplier readSupplier(const fb::Statement& statement) {
    ReadSupplier s;
    s.row = rowOf(statement);
    s.tradeNameUpper = tradeNameKey(statement.text(kSupplierColumns.size()));
    s.facts = factsOf(s.row);
    return s;
}

std::string wholeRowSelect() { return "select " + supplierColumnList() + ", upper(NOMEFANTASIA) from FORNECED"; }

// "item, item, ..." kBatch times.
std::string batchList(const char* item) {
    std::string list;
    for (std::size_t i = 0; i < kBatch; ++i) list += std::string(i ? ", " : "") + item;
    return list;
}

// Runs `run` on `values` kBatch at a time, the last batch filled up with its last value (asking
// for one twice changes nothing the statement reads).
void inBatches(const std::vector<std::string>& values, const std::function<void(const fb::Params&)>& run) {
    for (std::size_t start = 0; start < values.size(); start += kBatch) {
        fb::Params batch;
        for (std::size_t i = 0; i < kBatch; ++i) batch.emplace_back(values[std::min(start + i, values.size() - 1)]);
        run(batch);
    }
}

}  // namespace

std::vector<ReadSupplier> readSuppliers(fb::Connection& connection) {
    std::vector<ReadSupplier> suppliers;
    // The whole read passes the connection's gate at once, not once a row.
    fb::gated(connection, [&] {
        fb::Transaction transaction = connection.startTransaction(fb::TransactionKind::ReadOnly);
        fb::Statement statement(transaction, wholeRowSelect() + " order by CODIGO");
        statement.execute();
        while (statement.fetch()) suppliers.push_back(readSupplier(statement));
        transaction.commit();
    });
    return suppliers;
}

std::vector<ReadSupplier> readPickedSuppliers(fb::Connection& connection, const SupplierPick& pick) {
    // One view for both readings, so the rows picked are those the facts were read from.
    fb::Transaction transaction = connection.startTransaction(fb::TransactionKind::Snapshot);
    std::vector<window::SupplierFacts> all;
    fb::gated(connection, [&] {
        // Room for every supplier at once: a vector grown as it fills holds up to twice as much.
        fb::Statement count(transaction, "select count(*) from FORNECED");
        count.execute();
        if (count.fetch()) all.reserve(static_cast<std::size_t>(std::get<std::int64_t>(count.value(0))));
        fb::Statement statement(transaction, "select " + supplierColumnList() + " from FORNECED order by CODIGO");
        statement.execute();
        while (statement.fetch()) {
            // Grouping looks at the keys alone; the names and city shown come with the rows picked.
            window::SupplierFacts keys = factsOf(rowOf(statement));
            keys.nome = {};
            keys.cidade = {};
            all.push_back(std::move(keys));
        }
    });
    const std::vector<std::size_t> chosen = pick(all);

    std::vector<std::string> codes;
    std::unordered_map<std::string, std::size_t> place;  // code -> position among the picked
    for (std::size_t i : chosen) {
        place.emplace(all.at(i).code, codes.size());
        codes.push_back(all[i].code);
    }
    const std::size_t total = all.size();
    all = {};
    std::vector<ReadSupplier> picked(codes.size());
    auto keep = [&](const fb::Statement& statement) {
        const auto found = place.find(std::string(statement.text(kCodigo)));
        if (found != place.end()) picked[found->second] = readSupplier(statement);
    };
    if (!codes.empty())
        fb::gated(connection, [&] {
            if (codes.size() * kWholePassShare >= total) {
                fb::Statement whole(transaction, wholeRowSelect());
                whole.execute();
                while (whole.fetch()) keep(whole);
                return;
            }
            fb::Statement byCode(transaction, wholeRowSelect() + " where CODIGO in (" + batchList("?") + ")");
            inBatches(codes, [&](const fb::Params& batch) {
                byCode.execute(batch);
                while (byCode.fetch()) keep(byCode);
            });
        });
    transaction.commit();
    return picked;
}

std::vector<TradeNameRows> countTradeNameRows(fb::Connection& connection,
                                              const std::vector<const ReadSupplier*>& suppliers,
                                              const std::function<void(int)>& progress) {
    std::vector<std::string> names;
    names.reserve(suppliers.size());
    for (const ReadSupplier* s : suppliers) names.push_back(s->tradeNameUpper);
    return countRowsOfNames(connection, names, progress);
}

}  // namespace quivanel::data
