/*
 * Exercises what storing a supplier does: the checks on names and CNPJ, the cleaning of the names,
 * and the carrying of a changed trade name into five other tables. A test edits the current row of
 * the record set, posts it, and then looks at what the recording window was shown and at the
 * tables, which the helpers read through a connection of their own, so that uncommitted work does
 * not count. A refusal by the checks or by the propagation arrives as SilentRefusal after its box,
 * one by the database on the supplier's own row as ApplyError. After a refused rename the tables
 * must hold the old name and the record must stay in editing, so that the same post can be
 * repeated.
 */
#include "data/trade_name_tables.h"
#include "platform/dataset/errors.h"
#include "platform/firebird/statement.h"
#include "platform/firebird/transaction.h"
#include "platform/text/casing.h"
#include "tests/data/data_module_fixture.h"
#include "tests/window/rules/recording_edit.h"
#include "window/rules/validation_feedback.h"

#include <gtest/gtest.h>

#include <functional>

using namespace quivanel;

namespace {

struct SaveValidation : ::testing::Test, quivanel::fixtures::DataModuleFixture {
    fixtures::RecordingWindowLink& view = window;  // what the validation showed and marked

    void SetUp() override {
        db.runSql(
            "insert into FORNECED (CODIGO, NOME, NOMEFANTASIA, CNPJ) values ('0001', 'Alfa Ltda', 'Alfa', '11.222.333/0001-81');\n"
            "insert into FORNECED (CODIGO, NOME, NOMEFANTASIA, CNPJ) values ('0002', 'Gama Ltda', 'Gama', NULL);\n");
        dm.Fornecedor.open();  // Alfa is current
    }

    // Records the supplier in the five tables in several letter cases, next to a row of "Outro"
    // that no rename may touch. NFISCAL, COMPRAS and MOVEST get four rows each, ESTLOTE and
    // COMPEDID three, without the lower-case form. The counter runs on through all tables: 1 to 4,
    // 5 to 8, 9 to 12, then 13 to 15 shared by the last two. The name goes into the SQL unescaped,
    // so it must not hold a quote.
    void seedSupplierNames(const std::string& name) {
        std::string sql;
        int n = 1;
        for (const char* t : {"NFISCAL (NUMERO", "COMPRAS (CODIGO", "MOVEST (CODIGO"})
            for (const std::string& v : {name, text::lowerAscii(name), text::upperAscii(name), std::string("Outro")})
                sql += std::string("insert into ") + t + ", FORNECEDOR) values (" + std::to_string(n++) + ", '" + v + "');\n";
        for (const std::string& v : {name, text::upperAscii(name), std::string("Outro")}) {
            // Each row needs a lot of its own: with the same component and place, "Alfa" and
            // "ALFA" in one lot would clash as soon as both are renamed.
            sql += "insert into ESTLOTE (COMPONENTE, LOTE, FORNECEDOR, LOCAL_ESTOQUE) values ('C1', 'L" +
                   std::to_string(n) + "', '" + v + "', 'A');\n";
            sql += "insert into COMPEDID (PEDIDO, ITEM, FORNECEDOR) values (1, " + std::to_string(n++) + ", '" + v + "');\n";
        }
        db.runSql(sql);
    }

    // FORNECEDOR values of a table, sorted.
    std::vector<std::string> names(const std::string& table) {
        fb::Connection c(db.embeddedSettings());
        fb::Transaction t = c.startTransaction();
        fb::Statement s(t, "select FORNECEDOR from " + table + " order by FORNECEDOR");
        s.execute();
        std::vector<std::string> out;
        while (s.fetch()) out.emplace_back(s.text(0));
        return out;
    }

    // The five tables as seedSupplierNames("Alfa") left them (ESTLOTE perhaps with a row for
    // Beta that clashes with the rename), or with every Alfa renamed Beta.
    void expectOldNamesEverywhere(bool estloteClash = false) {
        // The lists follow byte order, in which capitals come before small letters: "ALFA",
        // "Alfa", "Outro", "alfa".
        for (const char* t : {"NFISCAL", "COMPRAS", "MOVEST"})
            EXPECT_EQ(names(t), (std::vector<std::string>{"ALFA", "Alfa", "Outro", "alfa"})) << t;
        EXPECT_EQ(names("COMPEDID"), (std::vector<std::string>{"ALFA", "Alfa", "Outro"}));
        EXPECT_EQ(names("ESTLOTE"), (estloteClash ? std::vector<std::string>{"ALFA", "Alfa", "Beta", "Outro"}
                                                  : std::vector<std::string>{"ALFA", "Alfa", "Outro"}));
        EXPECT_EQ(storedNomeFantasia("0001"), "Alfa");
    }
    void expectNewNamesEverywhere() {
        // The three spellings have become three rows of the same name, and "Outro" is untouched.
        for (const char* t : {"NFISCAL", "COMPRAS", "MOVEST"})
            EXPECT_EQ(names(t), (std::vector<std::string>{"Beta", "Beta", "Beta", "Outro"})) << t;
        for (const char* t : {"ESTLOTE", "COMPEDID"})
            EXPECT_EQ(names(t), (std::vector<std::string>{"Beta", "Beta", "Outro"})) << t;
        EXPECT_EQ(storedNomeFantasia("0001"), "Beta");
    }

    std::string stored(const std::string& code, const std::string& column) {
        fb::Connection c(db.embeddedSettings());
        fb::Transaction t = c.startTransaction();
        fb::Statement s(t, "select " + column + " from FORNECED where CODIGO = ?");
        s.execute({code});
        return s.fetch() ? std::string(s.text(0)) : "<none>";
    }
    std::string storedNome(const std::string& code) { return stored(code, "NOME"); }
    std::string storedNomeFantasia(const std::string& code) { return stored(code, "NOMEFANTASIA"); }

    // Calls edit() before every value, also when the record is being edited or inserted already;
    // the tests rely on that call keeping the state and the values set so far.
    void set(const char* field, const std::string& value) {
        dm.Fornecedor.edit();
        dm.Fornecedor.fieldByName(field).setAsString(value);
    }
    std::string get(const char* field) { return dm.Fornecedor.fieldByName(field).asString(); }
};

}  // namespace

TEST_F(SaveValidation, BothNamesBlankAreListedNumberedAndNothingIsSent) {
    set("NOME", "   ");
    set("NOMEFANTASIA", "");
    // Three spaces count as blank just as an empty text does. Both problems are gathered before
    // the box appears, so there is one box, numbered from 1, and the focus goes to the first field
    // at fault.
    EXPECT_THROW(dm.Fornecedor.post(), ds::SilentRefusal);
    ASSERT_EQ(view.boxes.size(), 1u);
    EXPECT_EQ(view.boxes[0].first, "VALIDANDO DADOS");
    EXPECT_EQ(view.boxes[0].second,
              "1 - O campo \"Raz\xE3o Social\" \xE9 de preenchimento obrigat\xF3rio.\r\n"
              "2 - O campo \"Nome Fantasia\" \xE9 de preenchimento obrigat\xF3rio.\r\n");
    EXPECT_EQ(view.focused, 0);
    EXPECT_EQ(view.editFormula.color(), window::kMarkColor);
    EXPECT_EQ(dm.Fornecedor.state(), ds::DataSetState::Edit);
    EXPECT_EQ(storedNome("0001"), "Alfa Ltda");
}

TEST_F(SaveValidation, NamesAreCleanedAndTheTradeNameNormalised) {
    set("NOME", "Alfa (&) Ltda");
    set("NOMEFANTASIA", "DROGARIA S\xC3O PAULO");
    dm.Fornecedor.post();
    // The rows are sorted by trade name and a store may leave the cursor on another supplier, so
    // the row is looked up by its code before it is read.
    dm.Fornecedor.locateKey(std::string("0001"));
    // The cleaning takes out the three characters of "(&)" but not the spaces around them, hence
    // the two spaces. The trade name also loses its accent and its capitals.
    EXPECT_EQ(get("NOME"), "Alfa  Ltda");
    EXPECT_EQ(get("NOMEFANTASIA"), "Drogaria Sao Paulo");
}

TEST_F(SaveValidation, NameThatTheCleaningEmptiesIsRequiredLikeABlankOne) {
    const std::string legal = "1 - O campo \"Raz\xE3o Social\" \xE9 de preenchimento obrigat\xF3rio.\r\n";
    const std::string trade = "O campo \"Nome Fantasia\" \xE9 de preenchimento obrigat\xF3rio.\r\n";
    struct Case { const char* nome; const char* nomeFantasia; std::string box; int focus; };
    // The names are cleaned before they are checked: "(&)" is not blank as typed but is empty
    // afterwards. The numbers count the problems found, not the fields, so the trade name is
    // number 1 when it fails alone and number 2 after the legal name.
    for (const Case& c : {Case{"(&)", "Alfa", legal, 0}, Case{"Alfa Ltda", "(&)", "1 - " + trade, 1},
                          Case{"&", "()", legal + "2 - " + trade, 0}}) {
        SCOPED_TRACE(std::string(c.nome) + " / " + c.nomeFantasia);
        view.boxes.clear();
        // Reset to a value that is no field index, so the focus of the round before cannot satisfy
        // the check.
        view.focused = -1;
        set("NOME", c.nome);
        set("NOMEFANTASIA", c.nomeFantasia);
        EXPECT_THROW(dm.Fornecedor.post(), ds::SilentRefusal);
        ASSERT_EQ(view.boxes.size(), 1u);
        EXPECT_EQ(view.boxes[0].second, c.box);
        EXPECT_EQ(view.focused, c.focus);
        // Drops the refused edit, so that the next round starts from the stored row.
        dm.Fornecedor.cancel();
    }
    EXPECT_EQ(storedNome("0001"), "Alfa Ltda");
}

TEST_F(SaveValidation, CnpjSwitchAndRefusal) {
    struct Case { const char* setting; bool checked; };
    // The first three spellings switch the check off, in capitals or not and shortened to one
    // letter.
    for (auto [setting, checked] : {Case{"NAO", false}, Case{"Nao", false}, Case{"n", false}, Case{"SIM", true}, Case{"", true}}) {
        config.validarCnpj = setting;
        view.boxes.clear();
        // The check reads the number from the window, not from the record's field. The right last
        // digit is 1: the weighted sum of the thirteen digits before it is 120, which leaves 10
        // when divided by 11, and 11 - 10 = 1.
        view.cnpj = "11222333000182";  // wrong check digit
        set("NOME", "Alfa Ltda.");
        if (checked) {
            EXPECT_THROW(dm.Fornecedor.post(), ds::SilentRefusal) << setting;
            ASSERT_EQ(view.boxes.size(), 1u);
            EXPECT_EQ(view.boxes[0].second, "1 - O CNPJ informado \xE9 inv\xE1lido ou j\xE1 est\xE1 cadastrado.\r\n");
            dm.Fornecedor.cancel();
        } else {
            EXPECT_NO_THROW(dm.Fornecedor.post()) << setting;
        }
    }
}

TEST_F(SaveValidation, CnpjOfAnotherSupplierIsRefusedAndTheOwnIsAccepted) {
    // The number of 0001, typed without the punctuation it is stored with; the two forms must be
    // recognised as equal. It stays in the window for both stores below, accepted for 0001 itself
    // and refused for 0002.
    view.cnpj = "11222333000181";
    set("NOME", "Alfa S.A.");
    EXPECT_NO_THROW(dm.Fornecedor.post());  // its own row
    dm.Fornecedor.locateKey(std::string("0002"));
    set("NOME", "Gama S.A.");
    EXPECT_THROW(dm.Fornecedor.post(), ds::SilentRefusal);
}

TEST_F(SaveValidation, CnpjProblemThenTradeNameProblemLeavesTheFocusOnTheTradeName) {
    view.cnpj = "123";
    dm.Fornecedor.locateKey(std::string("0002"));
    set("NOMEFANTASIA", "alfa");  // Alfa exists in other letter case
    EXPECT_THROW(dm.Fornecedor.post(), ds::SilentRefusal);
    // The CNPJ problem is found first, but the later one takes the focus. This differs from two
    // blank names, where the focus stays on the first.
    EXPECT_EQ(view.focused, 1);
    ASSERT_EQ(view.boxes.size(), 1u);
    EXPECT_EQ(view.boxes[0].second,
              "1 - O CNPJ informado \xE9 inv\xE1lido ou j\xE1 est\xE1 cadastrado.\r\n"
              "2 - J\xE1 existe um cadastro de fornecedor com o nome fantasia \"Alfa\"\r\n");
}

TEST_F(SaveValidation, NewSupplierIsStoredWithoutPropagation) {
    seedSupplierNames("Alfa");
    dm.Fornecedor.insert();
    set("NOME", "Beta Ltda");
    set("NOMEFANTASIA", "Alfa Nova");
    dm.Fornecedor.post();
    // The notice belongs to a propagation pass. A new supplier has no earlier name to replace, so
    // there is no pass, although rows named "Alfa" exist.
    EXPECT_EQ(view.notices, 0);
    EXPECT_EQ(names("NFISCAL"), (std::vector<std::string>{"ALFA", "Alfa", "Outro", "alfa"}));
}

TEST_F(SaveValidation, RenameReachesEveryLetterCaseFormInTheFiveTables) {
    seedSupplierNames("Alfa");
    set("NOMEFANTASIA", "Beta");
    dm.Fornecedor.post();
    EXPECT_EQ(view.notices, 1);
    for (const char* t : {"NFISCAL", "COMPRAS", "MOVEST"})
        EXPECT_EQ(names(t), (std::vector<std::string>{"Beta", "Beta", "Beta", "Outro"})) << t;
    for (const char* t : {"ESTLOTE", "COMPEDID"}) EXPECT_EQ(names(t), (std::vector<std::string>{"Beta", "Beta", "Outro"})) << t;
    // The remembered name moves on with the store, so that a next rename looks for "Beta" and not
    // for a name that is gone.
    EXPECT_EQ(window.pair.nomeFantasiaAnterior, "Beta");
}

TEST_F(SaveValidation, StoringUnchangedPropagatesNothingButANonNormalisedNameIsCarried) {
    seedSupplierNames("Alfa");
    set("NOME", "Alfa Comercial");
    dm.Fornecedor.post();
    EXPECT_EQ(view.notices, 0);

    // Written past the program, in capitals and with two spaces. Storing the supplier normalises
    // it to "Gama da Silva", which differs from the stored name and so counts as a rename,
    // although NOME is set to the value it already had.
    db.runSql("update FORNECED set NOMEFANTASIA = 'GAMA  DA SILVA' where CODIGO = '0002';\n"
               "insert into NFISCAL (NUMERO, FORNECEDOR) values (99, 'GAMA  DA SILVA');");
    // The record set still holds the rows it read earlier; without this it would compare with the
    // old trade name.
    dm.Fornecedor.refresh();
    dm.Fornecedor.locateKey(std::string("0002"));
    set("NOME", "Gama Ltda");
    dm.Fornecedor.post();
    EXPECT_EQ(view.notices, 1);
    EXPECT_NE(std::find(names("NFISCAL").begin(), names("NFISCAL").end(), "Gama da Silva"), names("NFISCAL").end());
}

TEST_F(SaveValidation, OnlyEstloteFailingIsListedAloneAndTheRecordStaysInEditing) {
    seedSupplierNames("Alfa");
    // A row for Beta at the same component, lot and place as one of Alfa's makes the rename clash.
    db.runSql("insert into ESTLOTE (COMPONENTE, LOTE, FORNECEDOR, LOCAL_ESTOQUE) "
               "select COMPONENTE, LOTE, 'Beta', LOCAL_ESTOQUE from ESTLOTE where FORNECEDOR = 'Alfa';");
    set("NOMEFANTASIA", "Beta");
    EXPECT_THROW(dm.Fornecedor.post(), ds::SilentRefusal);
    ASSERT_EQ(view.boxes.size(), 1u);
    EXPECT_EQ(view.boxes[0].first, "ATUALIZANDO NOME FANTASIA...");
    // The propagation goes on past a table that fails and lists the failures together; here the
    // box holds the message of ESTLOTE alone.
    EXPECT_EQ(view.boxes[0].second, std::string(data::kPropagationTables[2].failureMessage) + "\r\n");
    // The four tables that took the name were rolled back with the refused store.
    expectOldNamesEverywhere(true);
    EXPECT_EQ(dm.Fornecedor.state(), ds::DataSetState::Edit);
    EXPECT_EQ(get("NOMEFANTASIA"), "Beta");
    // The old name must still be remembered: with "Beta" here, the next store would see no change
    // and carry nothing over.
    EXPECT_EQ(window.pair.nomeFantasiaAnterior, "Alfa");

    // Once the clash is removed, storing again does the whole pass.
    db.runSql("delete from ESTLOTE where FORNECEDOR = 'Beta';");
    // No field is set again, since the record is still in editing and holds "Beta".
    dm.Fornecedor.post();
    expectNewNamesEverywhere();
    EXPECT_EQ(window.pair.nomeFantasiaAnterior, "Beta");
}

// The box can stay open for long: the rows the refused rename wrote are given back before it
// appears, so that another workstation writing them does not wait for the user.
TEST_F(SaveValidation, ARefusedRenameHoldsNoRowWhileItsBoxIsShown) {
    seedSupplierNames("Alfa");
    db.runSql("insert into ESTLOTE (COMPONENTE, LOTE, FORNECEDOR, LOCAL_ESTOQUE) "
               "select COMPONENTE, LOTE, 'Beta', LOCAL_ESTOQUE from ESTLOTE where FORNECEDOR = 'Alfa';");
    fb::ConnectionSettings noWait = db.embeddedSettings();
    // A locked row then raises an error at once. The other connection is used from inside post(),
    // on the same thread, so waiting for the lock would hang the test.
    noWait.waitOnLocks = false;
    fb::Connection otherWorkstation(noWait);
    // Writes the rows named "Alfa" in the four tables that had accepted the rename. Setting the
    // name to itself needs the row lock but changes no value, so the old names can still be
    // checked afterwards.
    view.whileBoxShown = [&] {
        for (const char* table : {"NFISCAL", "COMPRAS", "MOVEST", "COMPEDID"})
            EXPECT_NO_THROW(otherWorkstation.executeDirect(std::string("update ") + table +
                                                           " set FORNECEDOR = FORNECEDOR where FORNECEDOR = 'Alfa'"))
                << table;
    };
    set("NOMEFANTASIA", "Beta");
    EXPECT_THROW(dm.Fornecedor.post(), ds::SilentRefusal);
    // The box must have appeared, or the updates above would not have run and the test would prove
    // nothing.
    EXPECT_EQ(view.boxes.size(), 1u);
    expectOldNamesEverywhere(true);
}

TEST_F(SaveValidation, SupplierWriteRefusedAfterThePropagationLeavesEveryTableWithTheOldName) {
    seedSupplierNames("Alfa");
    // Refused by the data of another table, not by a constraint dropped later: the program keeps
    // its statements prepared, and a prepared statement keeps the constraints it was made with.
    db.runSql("create table BLOQUEADOS (NOME varchar(40));\n"
              "alter table FORNECED add constraint CK_TESTE check (not exists (select 1 from BLOQUEADOS b where "
              "b.NOME = NOMEFANTASIA));\n"
              "insert into BLOQUEADOS values ('Beta');");
    set("NOMEFANTASIA", "Beta");
    // The five tables are written before the supplier's row. The propagation has succeeded and
    // given its notice when the check on FORNECED refuses the name, so the error comes from the
    // database and no box of the validation is involved.
    EXPECT_THROW(dm.Fornecedor.post(), ds::ApplyError);
    EXPECT_EQ(view.notices, 1);
    expectOldNamesEverywhere();
    EXPECT_EQ(dm.Fornecedor.state(), ds::DataSetState::Edit);
    EXPECT_EQ(get("NOMEFANTASIA"), "Beta");
    EXPECT_EQ(window.pair.nomeFantasiaAnterior, "Alfa") << "the next store carries the old name over again";

    db.runSql("delete from BLOQUEADOS;");
    dm.Fornecedor.post();
    // The repeated store runs the whole propagation again, which gives the second notice.
    EXPECT_EQ(view.notices, 2);
    expectNewNamesEverywhere();
}

TEST_F(SaveValidation, StoreThatMovesTheCursorRemembersTheSupplierNowCurrent) {
    seedSupplierNames("Gama");
    set("NOMEFANTASIA", "Zeta");  // Alfa, the first row, now sorts after Gama
    dm.Fornecedor.post();
    ASSERT_EQ(get("CODIGO"), "0002") << "Gama now stands at the row number of the stored supplier";
    // After the store the remembered pair must describe the row under the cursor. If it still held
    // the stored supplier's name, the rename to "Delta" below would search for "Zeta" and leave
    // the rows of Gama behind.
    EXPECT_EQ(window.pair.codigoAnterior, "0002");
    EXPECT_EQ(window.pair.nomeFantasiaAnterior, "Gama");
    set("NOMEFANTASIA", "Delta");
    dm.Fornecedor.post();
    EXPECT_EQ(names("NFISCAL"), (std::vector<std::string>{"Delta", "Delta", "Delta", "Outro"}));
}

TEST_F(SaveValidation, NamesHoldingSqlAreStoredAndPropagatedLiterally) {
    const std::string evil = "Alfa'; delete from NFISCAL; --";
    seedSupplierNames("Alfa");
    set("NOMEFANTASIA", evil);
    dm.Fornecedor.post();
    dm.Fornecedor.locateKey(std::string("0001"));
    const std::string stored = get("NOMEFANTASIA");
    // The semicolons are removed but the quote stays, so the name still has to reach the database
    // as a value and not as part of a statement.
    EXPECT_EQ(stored, "Alfa' Delete From Nfiscal --");  // cleaned and normalised, not executed
    EXPECT_EQ(names("NFISCAL").size(), 4u);
    // The renamed rows sort before "Outro", so the first entry shows that the name was carried
    // over with its quote.
    EXPECT_EQ(names("NFISCAL")[0], stored);
}
