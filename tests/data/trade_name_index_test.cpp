// The optional indexes of db/indexes.sql change nothing the five tables' statements do: the same
// rows counted, carried over and merged, and the same refusal, as on a database without them.
#include "data/duplicate_suppliers.h"
#include "data/trade_name_tables.h"
#include "data/supplier_merge.h"
#include "platform/firebird/statement.h"
#include "platform/firebird/transaction.h"
#include "platform/trace/trace.h"
#include "tests/support/table_rows.h"
#include "tests/support/test_database.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>

using namespace quivanel;

namespace {

std::string indexesSql() {
    std::ifstream in(std::string(std::getenv("QUIVANEL_SOURCE_DIR")) + "/db/indexes.sql");
    std::stringstream whole;
    whole << in.rdbuf();
    std::string sql = whole.str();
    sql.erase(sql.find("COMMIT;"));
    return sql;
}

// Names as other programs of the suite wrote them: every letter case, accents, blanks inside and
// after, a longer name that starts alike, NULL.
const char* const kWritten[] = {"Alfa Qu\xEDmica", "ALFA QU\xCDMICA", "alfa qu\xEDmica", "Alfa Qu\xEDmica   ",
                                "Alfa  Qu\xEDmica", "Alfa Quimica",   "Alfa Qu\xEDmica Filial", "Beta",
                                "BETA",             nullptr};

// The statements the client layer ran, from its trace lines ("...: statement").
class StatementsRun : public trace::Sink {
public:
    StatementsRun() { trace::install(this); }
    ~StatementsRun() override { trace::install(nullptr); }
    bool enabled(trace::Layer layer) const noexcept override { return layer == trace::Layer::Client; }
    void write(trace::Layer, std::string_view line) noexcept override {
        const std::lock_guard lock(mutex_);
        const auto at = line.find(": ");
        if (at != std::string_view::npos) statements_.emplace_back(line.substr(at + 2));
    }
    std::vector<std::string> statements() const {
        const std::lock_guard lock(mutex_);
        return statements_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> statements_;
};

struct Database {
    fixtures::TestDatabase db;
    fb::Connection connection{db.embeddedSettings()};

    explicit Database(bool indexed) {
        std::string sql = indexed ? indexesSql() : std::string();
        sql += "insert into FORNECED (CODIGO, NOME, NOMEFANTASIA) values ('0001', 'Alfa', 'Alfa Qu\xEDmica');\n"
               "insert into FORNECED (CODIGO, NOME, NOMEFANTASIA) values ('0002', 'Beta', 'Beta');\n";
        int n = 0;
        for (const char* written : kWritten) {
            const std::string v = written ? "'" + std::string(written) + "'" : "NULL";
            const std::string k = std::to_string(++n);
            sql += "insert into NFISCAL (NUMERO, FORNECEDOR) values (" + k + ", " + v + ");\n" +
                   "insert into COMPRAS (CODIGO, FORNECEDOR) values (" + k + ", " + v + ");\n" +
                   "insert into ESTLOTE (COMPONENTE, LOTE, FORNECEDOR) values ('C" + k + "', 'L" + k + "', " + v + ");\n" +
                   "insert into MOVEST (CODIGO, FORNECEDOR) values (" + k + ", " + v + ");\n" +
                   "insert into COMPEDID (PEDIDO, ITEM, FORNECEDOR) values (" + k + ", 1, " + v + ");\n";
        }
        db.runSql(sql);
        connection.open();
    }

    std::vector<data::TradeNameRows> counts() {
        const std::vector<data::ReadSupplier> suppliers = data::readSuppliers(connection);
        std::vector<const data::ReadSupplier*> all;
        for (const data::ReadSupplier& s : suppliers) all.push_back(&s);
        return data::countTradeNameRows(connection, all);
    }

    // The rows each table's carrying over changes, in one transaction rolled back.
    std::vector<std::int64_t> carried(const std::string& newName, const std::string& oldName) {
        std::vector<std::int64_t> rows;
        fb::Transaction transaction = connection.startTransaction();
        for (const data::PropagationTable& t : data::kPropagationTables)
            rows.push_back(data::carryTradeName(transaction, t, newName, oldName));
        transaction.rollback();
        return rows;
    }
};

TEST(TradeNameIndexes, CountsCarryingOverAndMergingChangeTheSameRowsWithAndWithoutThem) {
    Database plain(false), indexed(true);

    const std::vector<data::TradeNameRows> counted = plain.counts();
    // Alfa Química in any case and with blanks after it (four rows), Beta twice.
    EXPECT_EQ(counted, (std::vector<data::TradeNameRows>{{4, 4, 4, 4, 4}, {2, 2, 2, 2, 2}}));
    EXPECT_EQ(indexed.counts(), counted);

    for (const auto& [newName, oldName] : {std::pair<std::string, std::string>{"Alfa Sul", "ALFA QU\xCDMICA"},
                                           {"Gama", "beta"}, {"Delta", "Nenhum"}, {"Alfa", "alfa quimica"}}) {
        SCOPED_TRACE(oldName);
        EXPECT_EQ(indexed.carried(newName, oldName), plain.carried(newName, oldName));
    }

    for (Database* d : {&plain, &indexed}) {
        const std::vector<data::ReadSupplier> suppliers = data::readSuppliers(d->connection);
        EXPECT_EQ(data::mergeSupplier(d->connection, suppliers[0], suppliers[1]), (data::TradeNameRows{2, 2, 2, 2, 2}));
    }
    EXPECT_EQ(fixtures::supplierTables(indexed.connection), fixtures::supplierTables(plain.connection));
}

TEST(TradeNameIndexes, EveryStatementThatMatchesTheFiveTablesByTradeNameReachesThemThroughThem) {
    Database indexed(true);
    std::set<std::string> statements;
    {
        const StatementsRun run;
        indexed.counts();
        indexed.carried("Alfa Sul", "Alfa Qu\xEDmica");
        const std::vector<data::ReadSupplier> suppliers = data::readSuppliers(indexed.connection);
        data::mergeSupplier(indexed.connection, suppliers[0], suppliers[1]);
        for (const std::string& sql : run.statements()) statements.insert(sql);
    }
    int checked = 0;
    fb::Transaction transaction = indexed.connection.startTransaction(fb::TransactionKind::ReadOnly);
    for (const std::string& sql : statements) {
        if (sql.find("upper(FORNECEDOR)") == std::string::npos && sql.find(".FORNECEDOR)") == std::string::npos)
            continue;
        SCOPED_TRACE(sql);
        ++checked;
        const std::string plan = fb::Statement(transaction, sql).plan();
        if (sql.find(" join ") != std::string::npos)
            // The stock collision check: the merged supplier's rows through the index.
            EXPECT_NE(plan.find("IX_ESTLOTE_FORNECEDOR_UPPER"), std::string::npos) << plan;
        else
            EXPECT_EQ(plan.find("NATURAL"), std::string::npos) << plan;
    }
    transaction.commit();
    // Counted and carried over (the store's statement moves a merged supplier's rows too) table
    // by table, and the collision check.
    EXPECT_EQ(checked, 5 + 5 + 1);
}

}  // namespace
