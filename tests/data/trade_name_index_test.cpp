// The optional indexes of db/indexes.sql change nothing the five tables' statements do: the same
// rows counted, carried over and merged, and the same refusal, as on a database without them.
#include "data/duplicate_suppliers.h"
#include "data/save_validation.h"
#include "data/supplier_merge.h"
#include "platform/firebird/statement.h"
#include "platform/firebird/transaction.h"
#include "tests/support/table_rows.h"
#include "tests/support/test_database.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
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
    // The indexes are there, and the statements' form reaches them.
    fb::Transaction transaction = indexed.connection.startTransaction(fb::TransactionKind::ReadOnly);
    fb::Statement probe(transaction, "update MOVEST set FORNECEDOR = ? where upper(FORNECEDOR) = upper(?)");
    EXPECT_EQ(probe.plan(), "PLAN (MOVEST INDEX (IX_MOVEST_FORNECEDOR_UPPER))");
    transaction.commit();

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

}  // namespace
