// Two workstations, each with its own connection and record set on the loopback server, store the
// same supplier one after the other, both having read it before either stored: a column the
// first changed is not overwritten unseen by the second, a rename is not carried over twice,
// changes to different columns both go through (also when both write the same normalised name),
// a supplier changed meanwhile is not deleted, a supplier deleted meanwhile is said to be
// deleted, and a new code taken meanwhile is replaced by the next one.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <map>

#include "data/trade_name_reservation.h"
#include "platform/dataset/errors.h"
#include "platform/firebird/connection.h"
#include "platform/firebird/statement.h"
#include "platform/firebird/transaction.h"
#include "tests/faults/headless_workstation.h"
#include "tests/support/test_database.h"

using namespace quivanel;
using namespace std::chrono_literals;

namespace {

constexpr const char* kTables[] = {"NFISCAL", "COMPRAS", "ESTLOTE", "MOVEST", "COMPEDID"};

struct TwoWorkstations : ::testing::Test {
    fixtures::TestDatabase db;
    fb::ConnectionSettings settings;
    std::unique_ptr<fixtures::HeadlessWorkstation> one, two;

    // Alfa Um, recorded by its trade name in two rows of each of the five tables, open on both.
    void SetUp() override {
        std::string sql = "insert into FORNECED (CODIGO, NOME, NOMEFANTASIA) values ('0001', 'Alfa Ltda', 'Alfa Um');\n";
        for (int n = 1; n <= 2; ++n) {
            const std::string k = std::to_string(n);
            sql += "insert into NFISCAL (NUMERO, FORNECEDOR) values (" + k + ", 'Alfa Um');\n"
                   "insert into COMPRAS (CODIGO, FORNECEDOR) values (" + k + ", 'ALFA UM');\n"
                   "insert into ESTLOTE (COMPONENTE, LOTE, FORNECEDOR, LOCAL_ESTOQUE) values ('C1', 'L" + k +
                   "', 'Alfa Um', 'A');\n"
                   "insert into MOVEST (CODIGO, FORNECEDOR) values (" + k + ", 'Alfa Um');\n"
                   "insert into COMPEDID (PEDIDO, ITEM, FORNECEDOR) values (1, " + k + ", 'alfa um');\n";
        }
        db.runSql(sql);
        settings = fixtures::LoopbackServer::get().settingsFor(db.file());
        one = std::make_unique<fixtures::HeadlessWorkstation>(settings);
        two = std::make_unique<fixtures::HeadlessWorkstation>(settings);
        one->dm.Fornecedor.open();
        two->dm.Fornecedor.open();
    }

    static void set(fixtures::HeadlessWorkstation& ws, const char* column, const std::string& value) {
        ws.dm.Fornecedor.edit();
        ws.dm.Fornecedor.fieldByName(column).setAsString(value);
    }
    static std::string get(fixtures::HeadlessWorkstation& ws, const char* column) {
        return ws.dm.Fornecedor.fieldByName(column).asString();
    }

    // The first column of every row, joined by ",", read through the server.
    std::string rows(const std::string& sql) const {
        fb::Connection c(settings);
        fb::Transaction t = c.startTransaction();
        fb::Statement s(t, sql);
        s.execute();
        std::string out;
        while (s.fetch()) out += (out.empty() ? "" : ",") + (s.isNull(0) ? std::string("<null>") : std::string(s.text(0)));
        return out;
    }
    std::string stored(const char* column) const {
        return rows(std::string("select ") + column + " from FORNECED where CODIGO = '0001'");
    }
    void expectFiveTablesSay(const std::string& name) const {
        for (const char* table : kTables)
            EXPECT_EQ(rows(std::string("select FORNECEDOR from ") + table), name + "," + name) << table;
    }
};

TEST_F(TwoWorkstations, SecondRenameIsRefusedAndTheFirstNameHoldsEverywhere) {
    set(*one, "NOMEFANTASIA", "Alfa Tres");
    one->dm.Fornecedor.post();
    set(*two, "NOMEFANTASIA", "Alfa Dois");
    try {
        two->dm.Fornecedor.post();
        FAIL() << "the second rename went through";
    } catch (const ds::ApplyError& e) {
        ASSERT_TRUE(e.cause());
        EXPECT_EQ(e.cause()->kind(), fb::ErrorKind::UpdateConflict);
    }
    EXPECT_EQ(stored("NOMEFANTASIA"), "Alfa Tres");
    expectFiveTablesSay("Alfa Tres");
    EXPECT_EQ(two->dm.Fornecedor.state(), ds::DataSetState::Edit);
    EXPECT_EQ(get(*two, "NOMEFANTASIA"), "Alfa Dois");
    EXPECT_EQ(two->remembered().nomeFantasiaAnterior, "Alfa Um");

    // Cancelling shows the other workstation's version, and renaming that one works.
    two->dm.Fornecedor.cancel();
    EXPECT_EQ(get(*two, "NOMEFANTASIA"), "Alfa Tres");
    EXPECT_EQ(two->remembered().nomeFantasiaAnterior, "Alfa Tres");
    set(*two, "NOMEFANTASIA", "Alfa Dois");
    two->dm.Fornecedor.post();
    EXPECT_EQ(stored("NOMEFANTASIA"), "Alfa Dois");
    expectFiveTablesSay("Alfa Dois");
}

TEST_F(TwoWorkstations, SameColumnIsRefusedForTheSecondAndDifferentColumnsBothGoThrough) {
    struct Case {
        const char* first;
        const char* second;
        bool secondRefused;
    };
    // The columns start NULL: a NULL as read counts as a value that must still hold.
    for (const Case& c : {Case{"CIDADE", "CIDADE", true}, Case{"TEL", "FAX", false}}) {
        SCOPED_TRACE(std::string(c.first) + " then " + c.second);
        fb::Connection(settings).executeDirect("update FORNECED set CIDADE = NULL, TEL = NULL, FAX = NULL");
        one->dm.Fornecedor.refresh();
        two->dm.Fornecedor.refresh();
        set(*one, c.first, "Primeira");
        one->dm.Fornecedor.post();
        set(*two, c.second, "Segunda");
        if (c.secondRefused) {
            EXPECT_THROW(two->dm.Fornecedor.post(), ds::ApplyError);
            EXPECT_EQ(two->dm.Fornecedor.state(), ds::DataSetState::Edit);
            EXPECT_EQ(get(*two, c.second), "Segunda");
            EXPECT_EQ(stored(c.first), "Primeira");
            two->dm.Fornecedor.cancel();
            EXPECT_EQ(get(*two, c.first), "Primeira");
        } else {
            two->dm.Fornecedor.post();
            EXPECT_EQ(stored(c.first), "Primeira");
            EXPECT_EQ(stored(c.second), "Segunda");
        }
        EXPECT_EQ(stored("NOMEFANTASIA"), "Alfa Um");
    }
}

TEST_F(TwoWorkstations, NamesBothStoresNormaliseAreNoConflictForChangesToOtherColumns) {
    // Stored in capitals, as much old data is: each store writes the trade name normalised, and
    // the second finds it already so.
    fb::Connection(settings).executeDirect("update FORNECED set NOME = 'ZETA COMERCIO', NOMEFANTASIA = 'ZETA'");
    for (const char* table : kTables)
        fb::Connection(settings).executeDirect(std::string("update ") + table + " set FORNECEDOR = 'ZETA'");
    one->dm.Fornecedor.refresh();
    two->dm.Fornecedor.refresh();
    set(*one, "TEL", "5555-0001");
    one->dm.Fornecedor.post();
    set(*two, "FAX", "5555-0002");
    two->dm.Fornecedor.post();
    EXPECT_TRUE(two->boxes.empty());
    EXPECT_EQ(two->dm.Fornecedor.state(), ds::DataSetState::Browse);
    EXPECT_EQ(rows("select NOME || '|' || NOMEFANTASIA || '|' || TEL || '|' || FAX from FORNECED"),
              "ZETA COMERCIO|Zeta|5555-0001|5555-0002");
    expectFiveTablesSay("Zeta");
}

TEST_F(TwoWorkstations, StaleDeleteIsRefusedAndDeletesNothing) {
    set(*one, "CIDADE", "Campinas");
    one->dm.Fornecedor.post();
    try {
        two->dm.Fornecedor.remove();
        FAIL() << "a supplier changed meanwhile was deleted";
    } catch (const ds::ApplyError& e) {
        EXPECT_TRUE(std::string(e.what()).starts_with("O registro foi alterado por outro usu\xE1rio")) << e.what();
    }
    EXPECT_EQ(stored("CIDADE"), "Campinas");
    // The refusal shows the other workstation's version; deleting that one works.
    EXPECT_EQ(two->dm.Fornecedor.state(), ds::DataSetState::Browse);
    EXPECT_EQ(get(*two, "CIDADE"), "Campinas");
    two->dm.Fornecedor.remove();
    EXPECT_EQ(rows("select CODIGO from FORNECED"), "");
}

// Two stores give one new trade name to two suppliers, the first waiting while the second goes
// through: once the first has written its row, it sees the second's name and is refused as a
// duplicate, with everything typed kept, whether it was held by a row its name is carried into
// or by the second store's own hold on the name.
TEST_F(TwoWorkstations, OneNewNameForTwoSuppliersAtOnceIsRefusedForTheSecond) {
    struct Case {
        const char* situation;
        bool nameHeld;  // by a store of it (its reservation) rather than by a row of NFISCAL
    };
    for (const Case& c : {Case{"a row of NFISCAL held", false}, Case{"the name held by another store", true}}) {
        SCOPED_TRACE(c.situation);
        fb::Connection look(settings);
        look.executeDirect("update or insert into FORNECED (CODIGO, NOME, NOMEFANTASIA) values ('0009', 'Beta Ltda', "
                           "'Beta') matching (CODIGO)");
        look.executeDirect("update FORNECED set NOMEFANTASIA = 'Alfa Um' where CODIGO = '0001'");
        look.executeDirect("update FORNECED set NOMEFANTASIA = 'Beta' where CODIGO = '0009'");
        one->dm.Fornecedor.refresh();
        two->dm.Fornecedor.refresh();
        one->boxes.clear();
        std::map<std::string, std::string> tables;
        for (const char* table : kTables) tables[table] = rows(std::string("select FORNECEDOR from ") + table);

        fb::Connection holder(settings);
        fb::Transaction held = holder.startTransaction();
        if (c.nameHeld)
            fb::Statement(held, "insert into FORNECED (CODIGO) values (?)").execute({data::tradeNameReservationCode("Igual")});
        else
            fb::Statement(held, "update NFISCAL set FORNECEDOR = FORNECEDOR where NUMERO = 1").execute();

        set(*one, "NOMEFANTASIA", "igual");
        auto first = std::async(std::launch::async, [&] { one->dm.Fornecedor.post(); });
        EXPECT_EQ(first.wait_for(500ms), std::future_status::timeout) << "the first store did not wait";
        if (c.nameHeld) {
            // What the holder stores under the name it holds, committed before it lets go.
            fb::Connection(settings).executeDirect("update FORNECED set NOMEFANTASIA = 'Igual' where CODIGO = '0009'");
        } else {
            ASSERT_TRUE(two->dm.Fornecedor.locateKey(std::string("0009")));
            set(*two, "NOMEFANTASIA", "igual");
            two->dm.Fornecedor.post();
            EXPECT_TRUE(two->boxes.empty());
        }
        held.rollback();
        EXPECT_THROW(first.get(), ds::SilentRefusal);

        ASSERT_EQ(one->boxes.size(), 1u);
        EXPECT_EQ(one->boxes[0].first, "VALIDANDO DADOS");
        EXPECT_EQ(one->boxes[0].second,
                  "1 - J\xE1 existe um cadastro de fornecedor com o nome fantasia \"Igual\"\r\n");
        EXPECT_EQ(one->dm.Fornecedor.state(), ds::DataSetState::Edit);
        EXPECT_EQ(get(*one, "NOMEFANTASIA"), "Igual");
        EXPECT_EQ(one->remembered().nomeFantasiaAnterior, "Alfa Um");
        EXPECT_EQ(rows("select CODIGO || '=' || NOMEFANTASIA from FORNECED order by CODIGO"), "0001=Alfa Um,0009=Igual");
        for (const char* table : kTables)
            EXPECT_EQ(rows(std::string("select FORNECEDOR from ") + table), tables[table]) << table;
        one->dm.Fornecedor.cancel();
    }
}

TEST_F(TwoWorkstations, SupplierDeletedMeanwhileIsSaidToBeDeleted) {
    one->dm.Fornecedor.remove();
    set(*two, "TEL", "5555-0000");
    try {
        two->dm.Fornecedor.post();
        FAIL() << "a deleted supplier was stored";
    } catch (const ds::ApplyError& e) {
        EXPECT_TRUE(e.rowDeleted());
        EXPECT_TRUE(std::string(e.what()).starts_with("O fornecedor foi exclu\xED""do por outra esta\xE7\xE3o")) << e.what();
    }
    EXPECT_EQ(two->dm.Fornecedor.state(), ds::DataSetState::Edit);
    EXPECT_EQ(rows("select CODIGO from FORNECED"), "");
    two->dm.Fornecedor.cancel();
    EXPECT_TRUE(two->dm.Fornecedor.isEmpty());
}

TEST_F(TwoWorkstations, CodeTakenMeanwhileIsReplacedAndTheSecondStoreWorks) {
    for (auto* ws : {one.get(), two.get()}) {
        ws->dm.Fornecedor.insert();
        EXPECT_EQ(get(*ws, "CODIGO"), "0002");
    }
    set(*one, "NOME", "Beta Ltda");
    set(*one, "NOMEFANTASIA", "Beta");
    one->dm.Fornecedor.post();
    set(*two, "NOME", "Gama Ltda");
    set(*two, "NOMEFANTASIA", "Gama");
    set(*two, "CIDADE", "Campinas");
    try {
        two->dm.Fornecedor.post();
        FAIL() << "the taken code was stored twice";
    } catch (const data::SupplierCodeTaken& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Outra esta\xE7\xE3o gravou um fornecedor com o c\xF3""digo 0002 enquanto este era inclu\xED""do. "
                  "Este fornecedor recebeu o novo c\xF3""digo 0003, com tudo o que foi digitado: grave-o novamente.");
    }
    EXPECT_EQ(two->dm.Fornecedor.state(), ds::DataSetState::Insert);
    EXPECT_EQ(get(*two, "CODIGO"), "0003");
    EXPECT_EQ(two->remembered().codigoAnterior, "0003");
    EXPECT_EQ(get(*two, "NOME"), "Gama Ltda");
    EXPECT_EQ(get(*two, "CIDADE"), "Campinas");
    two->dm.Fornecedor.post();
    EXPECT_EQ(rows("select CODIGO || NOMEFANTASIA || coalesce(CIDADE, '') from FORNECED order by CODIGO"),
              "0001Alfa Um,0002Beta,0003GamaCampinas");
}

}  // namespace
