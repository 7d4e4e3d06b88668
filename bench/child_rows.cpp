/*
 * Builds a register of suppliers and fills the five tables that refer to them by trade name, with
 * skewed shares and a fixed random seed. A table's position ties together its size, its insert and
 * its row layout, so the three must keep the same order. A supplier's position in the vector is
 * its code minus one, which is how a rank leads to a trade name.
 */
#include "bench/child_rows.h"

#include "bench/supplier_rows.h"
#include "platform/firebird/connection.h"
#include "platform/firebird/statement.h"
#include "platform/firebird/transaction.h"
#include "platform/text/casing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

namespace quivanel::bench {
namespace {

constexpr int kSuppliers = 9999;

// One statement a table; every row is given its FORNECEDOR, the rest is filler that keeps each
// table's keys unique.
fb::Params rowOf(std::size_t table, std::int64_t n, const fb::Value& supplier) {
    // Components repeat after 5000 rows, so tables keyed by component need a further value that
    // varies, such as the lot.
    const std::string component = "C" + std::to_string(n % 5000);
    switch (table) {
        case 0: return {n, std::string("1"), std::string("2025-03-01"), supplier, std::int64_t{120}};
        case 1: return {n, std::string("2025-03-01"), supplier, component, std::int64_t{5}};
        case 2: return {component, "L" + std::to_string(n), supplier, std::string("A1"), std::int64_t{5},
                        std::string("2027-01-01")};
        case 3: return {n, std::string("2025-03-01"), component, "L" + std::to_string(n % 50000), supplier,
                        std::int64_t{1}};
        // Groups rows into orders of up to eight items: row 17 becomes order 2, item 1, and no
        // pair occurs twice.
        default: return {n / 8, n % 8, supplier, component, std::int64_t{2}};
    }
}

// The placeholders of each statement must match, in number and order, the values rowOf returns for
// the same index.
constexpr const char* kInserts[5] = {
    "insert into NFISCAL (NUMERO, SERIE, EMISSAO, FORNECEDOR, VALOR_TOTAL) values (?, ?, ?, ?, ?)",
    "insert into COMPRAS (CODIGO, DATA, FORNECEDOR, COMPONENTE, QUANTIDADE) values (?, ?, ?, ?, ?)",
    "insert into ESTLOTE (COMPONENTE, LOTE, FORNECEDOR, LOCAL_ESTOQUE, QUANTIDADE, VALIDADE) values (?, ?, ?, ?, ?, ?)",
    "insert into MOVEST (CODIGO, DATA, COMPONENTE, LOTE, FORNECEDOR, QUANTIDADE) values (?, ?, ?, ?, ?, ?)",
    "insert into COMPEDID (PEDIDO, ITEM, FORNECEDOR, COMPONENTE, QUANTIDADE) values (?, ?, ?, ?, ?)",
};

}  // namespace

ChildTableSizes childTableSizes(double scale) {
    const double full[5] = {200000, 100000, 100000, 1000000, 100000};
    ChildTableSizes sizes{};
    // Scale 0.1 gives 20,000, 10,000, 10,000, 100,000 and 10,000 rows.
    for (std::size_t t = 0; t < sizes.size(); ++t) sizes[t] = std::llround(full[t] * scale);
    return sizes;
}

std::vector<BatchSupplier> registerSuppliers() {
    std::vector<BatchSupplier> out;
    char buffer[16];
    for (int i = 1; i <= kSuppliers; ++i) {
        std::snprintf(buffer, sizeof buffer, "%04d", i);
        const std::string n = buffer;
        // Steps of 7 give each supplier a different root: supplier 1 gets "100000070001" and
        // supplier 9999 "100699930001", so the number keeps its twelve digits before
        // withCheckDigits.
        std::snprintf(buffer, sizeof buffer, "%08d0001", 10000000 + i * 7);
        out.push_back({n, "DROGARIA FARMAC\xCAUTICA DO POVO " + n, "Insumos Farma " + n, withCheckDigits(buffer), ""});
    }
    return out;
}

void fillRegister(fb::Connection& connection, const std::vector<BatchSupplier>& suppliers) {
    fb::Transaction transaction = connection.startTransaction();
    // With no column list, the sixteen values go in by the table's own column order, so a change
    // to the columns of FORNECED must be followed here.
    fb::Statement insert(transaction, "insert into FORNECED values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (const BatchSupplier& s : suppliers)
        insert.execute({s.code, s.nome, s.nomeFantasia, "Rua das Ac\xE1" "cias, 100", "Centro", "01310-100",
                        "S\xE3o Paulo", "SP", "(11) 3333-" + s.code, fb::Null{}, "contato" + s.code + "@insumos.com.br",
                        "www.insumos.com.br", s.cnpj, "123.456.789.110", fb::Null{}, std::int64_t{30}});
    transaction.commit();
}

// Rank 1 gives 7919 + 1, code "7920"; rank 2 gives 15838 % 9999 + 1, code "5840"; rank 9999 wraps
// to "0001".
std::string codeOfRank(int rank) {
    char code[8];
    // 7919 is prime to 9999: every code has one rank, and neighbouring ranks lie far apart.
    std::snprintf(code, sizeof code, "%04d", static_cast<int>((static_cast<long long>(rank) * 7919) % kSuppliers) + 1);
    return code;
}

void fillChildTables(fb::Connection& connection, const std::vector<BatchSupplier>& suppliers,
                     const ChildTableSizes& sizes) {
    // Rank n is drawn with a weight of 1/n.
    std::vector<double> cumulative(kSuppliers);
    double sum = 0;
    // Running totals go 1, 1.5, 1.83 and so on up to about 9.79, so rank 1 owns about a tenth of
    // the draws.
    for (int rank = 1; rank <= kSuppliers; ++rank) cumulative[rank - 1] = sum += 1.0 / rank;
    std::vector<std::string> names(kSuppliers);
    for (int rank = 1; rank <= kSuppliers; ++rank) names[rank - 1] = suppliers.at(std::stoi(codeOfRank(rank)) - 1).nomeFantasia;

    // The fixed seed makes runs repeatable with the same standard library, so their timings
    // compare like with like. The generator carries on from one table to the next.
    std::mt19937_64 random(20250301);
    std::uniform_real_distribution<double> draw(0, sum);
    for (std::size_t t = 0; t < sizes.size(); ++t) {
        fb::Transaction transaction = connection.startTransaction();
        fb::Statement insert(transaction, kInserts[t]);
        for (std::int64_t n = 1; n <= sizes[t]; ++n) {
            fb::Value supplier;
            // The order of the cases sets the shares: rows 100, 200... are null, and rows 1, 51,
            // 101... carry one of six names absent from the register, since n % 300 can then be 1,
            // 51, 101, 151, 201 or 251.
            if (n % 100 == 0) {
                supplier = fb::Null{};
            } else if (n % 50 == 1) {
                supplier = "Fornecedor Antigo " + std::to_string(n % 300);
            } else {
                // Finds the first running total not below the draw: 1.2 lies between 1 and 1.5 and
                // picks rank 2. The limit on the next line keeps the index inside names should the
                // search reach the end.
                const auto at = std::lower_bound(cumulative.begin(), cumulative.end(), draw(random));
                const std::string& name = names[std::min<std::size_t>(at - cumulative.begin(), kSuppliers - 1)];
                supplier = n % 7 == 0 ? text::upperAscii(name) : name;
            }
            insert.execute(rowOf(t, n, supplier));
        }
        // Each table is committed on its own, after its last row.
        transaction.commit();
    }
}

}  // namespace quivanel::bench
