// Merging a duplicate supplier into the one kept: every matching row of the five tables carried
// over, the merged supplier deleted, and nothing written when the stock position would collide.
#include "data/duplicate_suppliers.h"
#include "data/supplier_merge.h"
#include "platform/dataset/errors.h"
#include "tests/data/data_module_fixture.h"
#include "tests/support/table_rows.h"

#include <gtest/gtest.h>

using namespace quivanel;

namespace {

const char* const kTables[] = {"NFISCAL", "COMPRAS", "ESTLOTE", "MOVEST", "COMPEDID"};

// One row of each of the five tables recorded under `name`; `n` tells the rows apart and, in
// ESTLOTE, gives the row a lot of its own.
std::string rowsUnder(int n, const std::string& name) {
    // The name "NULL" stands for a row without a supplier and goes in unquoted; other names are
    // quoted but not escaped. With n = 2 the stock row is component C2, lot L2, place A, quantity
    // 2.
    const std::string v = name == "NULL" ? "NULL" : "'" + name + "'";
    const std::string k = std::to_string(n);
    return "insert into NFISCAL (NUMERO, FORNECEDOR) values (" + k + ", " + v + ");\n" +
           "insert into COMPRAS (CODIGO, FORNECEDOR) values (" + k + ", " + v + ");\n" +
           "insert into ESTLOTE (COMPONENTE, LOTE, FORNECEDOR, LOCAL_ESTOQUE, QUANTIDADE) values ('C" + k + "', 'L" +
           k + "', " + v + ", 'A', " + k + ");\n" +
           "insert into MOVEST (CODIGO, LOTE, FORNECEDOR) values (" + k + ", 'L" + k + "', " + v + ");\n" +
           "insert into COMPEDID (PEDIDO, ITEM, FORNECEDOR) values (" + k + ", 1, " + v + ");\n";
}

struct Merge : ::testing::Test, fixtures::DataModuleFixture {
    // The data module's own connection, so that the merge and the record set work on the same one.
    fb::Connection& connection = dm.SQLConnection1;

    void SetUp() override {
        // 0001 and 0002 are the same company entered twice: the trade names differ by one space
        // and the CNPJ by its punctuation. The payment term is filled in for 0001 alone, which
        // lets a test see that the kept supplier's own data survive.
        db.runSql(
            "insert into FORNECED (CODIGO, NOME, NOMEFANTASIA, CNPJ, CIDADE, PRAZO_PAGAMENTO) values ('0001', 'Alfa "
            "Quimica Ltda', 'Alfa Quimica', '11.222.333/0001-81', 'Campinas', 30);\n"
            "insert into FORNECED (CODIGO, NOME, NOMEFANTASIA, CNPJ) values ('0002', 'ALFA QUIMICA LTDA', 'Alfa  "
            "Quimica', '11222333000181');\n"
            "insert into FORNECED (CODIGO, NOME, NOMEFANTASIA) values ('0003', 'Beta Ltda', 'Beta');\n");
    }

    // Reads the suppliers anew at each call, so a test that changes a name by SQL gets the changed
    // one. An unknown code marks the test as failed but does not stop it; the empty supplier
    // returned lets it run on.
    data::ReadSupplier supplier(const std::string& code) {
        for (data::ReadSupplier& s : data::readSuppliers(connection))
            if (s.facts.code == code) return s;
        ADD_FAILURE() << "no supplier " << code;
        return {};
    }

    // FORNECEDOR of each row of `table`, keyed by the row's number (ESTLOTE: its component).
    std::vector<std::string> names(const std::string& table) {
        std::vector<std::string> out;
        for (const std::string& row : fixtures::tableRows(connection, table)) {
            // 11 is the length of "FORNECEDOR=". A row beginning "NUMERO=5;" and holding
            // "FORNECEDOR=Beta" gives "NUMERO=5 Beta". When no semicolon follows the name, substr
            // simply takes the rest of the row.
            const auto at = row.find("FORNECEDOR=") + 11;
            out.push_back(row.substr(0, row.find(';')) + " " + row.substr(at, row.find(';', at) - at));
        }
        return out;
    }
};

}  // namespace

TEST_F(Merge, EveryRowUnderTheMergedNameInAnyCaseGetsTheKeptNameAndTheSupplierGoes) {
    // Rows 1 to 3 carry the merged name in three letter cases and must move. Row 4 has the kept
    // name already, 5 is another supplier's, 6 has none, and 7 merely begins with the merged name,
    // so a search by prefix would wrongly take it.
    db.runSql(rowsUnder(1, "Alfa  Quimica") + rowsUnder(2, "ALFA  QUIMICA") + rowsUnder(3, "alfa  quimica") +
              rowsUnder(4, "Alfa Quimica") + rowsUnder(5, "Beta") + rowsUnder(6, "NULL") +
              rowsUnder(7, "Alfa  Quimica Filial"));
    const data::ReadSupplier kept = supplier("0001"), merged = supplier("0002");

    const std::vector<data::TradeNameRows> counted = data::countTradeNameRows(connection, {&kept, &merged});
    // The counts come in the order in which the suppliers were passed: row 4 for the kept one,
    // rows 1 to 3 for the merged one, in each table.
    EXPECT_EQ(counted[0], (data::TradeNameRows{1, 1, 1, 1, 1}));
    EXPECT_EQ(counted[1], (data::TradeNameRows{3, 3, 3, 3, 3}));

    EXPECT_EQ(data::mergeSupplier(connection, kept, merged), (data::TradeNameRows{3, 3, 3, 3, 3}));

    for (const char* table : kTables) {
        SCOPED_TRACE(table);
        // The first column of each table, with which names() begins its entries.
        const std::string key = std::string(table) == "ESTLOTE" ? "COMPONENTE=C" : std::string(table) == "COMPEDID" ? "PEDIDO=" : std::string(table) == "NFISCAL" ? "NUMERO=" : "CODIGO=";
        EXPECT_EQ(names(table), (std::vector<std::string>{key + "1 Alfa Quimica", key + "2 Alfa Quimica",
                                                          key + "3 Alfa Quimica", key + "4 Alfa Quimica",
                                                          key + "5 Beta", key + "6 <null>",
                                                          key + "7 Alfa  Quimica Filial"}));
    }
    // 0002 is gone, and 0001 keeps its own trade name and payment term.
    EXPECT_EQ(db.storedByCode("NOMEFANTASIA"), (std::vector<std::string>{"0001=Alfa Quimica", "0003=Beta"}));
    EXPECT_EQ(db.storedByCode("PRAZO_PAGAMENTO"), (std::vector<std::string>{"0001=30", "0003=<null>"}));
}

TEST_F(Merge, StockThatWouldCollideRefusesBeforeAnythingIsWritten) {
    db.runSql(rowsUnder(1, "Alfa  Quimica") +
              // The kept supplier holds lot L1 of C1 at place A already, and lot L2 of C2 without a place.
              "insert into ESTLOTE (COMPONENTE, LOTE, FORNECEDOR, LOCAL_ESTOQUE, QUANTIDADE) values ('C1', 'L1', "
              "'Alfa Quimica', 'A', 10);\n"
              "insert into ESTLOTE (COMPONENTE, LOTE, FORNECEDOR, QUANTIDADE) values ('C2', 'L2', 'Alfa Quimica', 5);\n"
              "insert into ESTLOTE (COMPONENTE, LOTE, FORNECEDOR, QUANTIDADE) values ('C2', 'L2', 'ALFA  QUIMICA', 6);\n"
              // Two rows of the merged supplier that would end as one.
              "insert into ESTLOTE (COMPONENTE, LOTE, FORNECEDOR, LOCAL_ESTOQUE) values ('C3', 'L3', 'Alfa  Quimica', 'B');\n"
              "insert into ESTLOTE (COMPONENTE, LOTE, FORNECEDOR, LOCAL_ESTOQUE) values ('C3', 'L3', 'alfa  quimica', 'B');\n"
              // Same lot at another place, or of another supplier: no collision.
              "insert into ESTLOTE (COMPONENTE, LOTE, FORNECEDOR, LOCAL_ESTOQUE) values ('C1', 'L1', 'Alfa  Quimica', 'Z');\n"
              "insert into ESTLOTE (COMPONENTE, LOTE, FORNECEDOR, LOCAL_ESTOQUE) values ('C4', 'L4', 'Alfa  Quimica', 'A');\n"
              "insert into ESTLOTE (COMPONENTE, LOTE, FORNECEDOR, LOCAL_ESTOQUE) values ('C4', 'L4', 'Beta', 'A');\n");
    // A picture of the tables, compared at the end. The merged supplier also has rows outside
    // ESTLOTE that nothing prevents from moving, so a check made after the first write would show
    // here.
    const auto before = fixtures::supplierTables(connection);
    // Caught by hand instead of with EXPECT_THROW because the lots and the text of the refusal are
    // examined.
    try {
        data::mergeSupplier(connection, supplier("0001"), supplier("0002"));
        FAIL() << "the merge went through";
    } catch (const data::StockCollision& refusal) {
        std::vector<std::string> lots;
        for (const data::CollidingLot& lot : refusal.lots())
            lots.push_back(lot.componente + "/" + lot.lote + "/" +
                           (fb::isNull(lot.localEstoque) ? "-" : std::get<std::string>(lot.localEstoque)));
        // Each lot is listed once. C1/L1/A is held by both suppliers, C3/L3/B twice by the merged
        // one, and C2/L2 by both without a place: two missing places count as the same place here,
        // although a plain SQL comparison of nulls is not true.
        EXPECT_EQ(lots, (std::vector<std::string>{"C1/L1/A", "C2/L2/-", "C3/L3/B"}));
        const std::string text = refusal.what();
        EXPECT_NE(text.find("componente C1, lote L1, local A"), std::string::npos) << text;
        EXPECT_NE(text.find("componente C2, lote L2, sem local"), std::string::npos) << text;
        EXPECT_NE(text.find("Nada foi gravado"), std::string::npos) << text;
    }
    EXPECT_EQ(fixtures::supplierTables(connection), before);
}

TEST_F(Merge, StockOfEitherSupplierInOtherLetterCasesCollides) {
    // Neither row is written as its supplier's trade name is: the kept one's row would still be its
    // stock of the same lot after the move.
    db.runSql("insert into ESTLOTE (COMPONENTE, LOTE, FORNECEDOR, LOCAL_ESTOQUE, QUANTIDADE) values ('C9', 'L99', "
              "'BETA', '01', 10);\n"
              "insert into ESTLOTE (COMPONENTE, LOTE, FORNECEDOR, LOCAL_ESTOQUE, QUANTIDADE) values ('C9', 'L99', "
              "'alfa quimica', '01', 11);\n");
    const auto before = fixtures::supplierTables(connection);
    try {
        // Beta is merged into Alfa Quimica. Comparing the rows with the exact trade names would
        // find neither "BETA" nor "alfa quimica" and let the merge through.
        data::mergeSupplier(connection, supplier("0001"), supplier("0003"));
        FAIL() << "the merge went through";
    } catch (const data::StockCollision& refusal) {
        ASSERT_EQ(refusal.lots().size(), 1u);
        EXPECT_EQ(refusal.lots()[0].componente + "/" + refusal.lots()[0].lote, "C9/L99");
    }
    EXPECT_EQ(fixtures::supplierTables(connection), before);
}

TEST_F(Merge, NamesThatDifferOnlyInCaseKeepTheKeptSuppliersOwnStock) {
    // 0002 becomes "ALFA QUIMICA": upper-cased it matches the kept supplier's rows too, which must
    // neither count as colliding with themselves nor change.
    db.runSql("update FORNECED set NOMEFANTASIA = 'ALFA QUIMICA' where CODIGO = '0002';\n" +
              rowsUnder(1, "Alfa Quimica") + rowsUnder(2, "ALFA QUIMICA"));
    // Two rows per table, because the search ignores case and so also finds the row that has the
    // kept spelling already. Its name stays as it was, but it is part of the count.
    EXPECT_EQ(data::mergeSupplier(connection, supplier("0001"), supplier("0002")),
              (data::TradeNameRows{2, 2, 2, 2, 2}));
    EXPECT_EQ(names("ESTLOTE"), (std::vector<std::string>{"COMPONENTE=C1 Alfa Quimica", "COMPONENTE=C2 Alfa Quimica"}));
    // The supplier deleted is the one with code 0002; the trade names, equal apart from case,
    // could not tell the two apart.
    EXPECT_EQ(db.storedByCode("NOME"), (std::vector<std::string>{"0001=Alfa Quimica Ltda", "0003=Beta Ltda"}));
}

TEST_F(Merge, RecordSetIsReadAgainWithTheKeptSupplierCurrentAndRefusesWhileEditing) {
    dm.Fornecedor.open();
    // Starts on a supplier that takes no part in the merge, so the cursor must really move for
    // 0001 to be current at the end.
    dm.Fornecedor.last();  // 0003, Beta
    dm.Fornecedor.edit();
    dm.Fornecedor.fieldByName("TEL").setAsString("1234");
    const data::ReadSupplier kept = supplier("0001"), merged = supplier("0002");
    const auto before = fixtures::supplierTables(connection);
    // The edit of 0003 is not stored yet, so the merge is refused before it writes; the tables are
    // compared to prove it.
    EXPECT_THROW(data::mergeSupplierInto(dm.Fornecedor, connection, kept, merged), ds::DataSetError);
    EXPECT_EQ(fixtures::supplierTables(connection), before);
    // Kept and merged must be two suppliers: merging one into itself would end by deleting the one
    // to keep.
    EXPECT_THROW(data::mergeSupplier(connection, kept, kept), ds::DataSetError);

    dm.Fornecedor.cancel();
    // The two suppliers read before the refusal can be used again, since nothing was written in
    // between.
    data::mergeSupplierInto(dm.Fornecedor, connection, kept, merged);
    EXPECT_EQ(dm.Fornecedor.recordCount(), 2u);
    EXPECT_EQ(dm.Fornecedor.fieldByName("CODIGO").asString(), "0001");
    // The remembered pair follows the cursor to the kept supplier. With the pair of another row,
    // renaming the supplier next would carry over the wrong old name.
    EXPECT_EQ(window.pair.codigoAnterior, "0001");
    EXPECT_EQ(window.pair.nomeFantasiaAnterior, "Alfa Quimica");
}
