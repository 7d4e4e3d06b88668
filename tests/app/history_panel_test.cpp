// "Histórico" in the window: enabled only with the register's own tables and a supplier current;
// every road of a change (a store, the batch, a deletion, a merge, another program's SQL) in the
// history under the right user; the panel's rows, its search of deleted suppliers and its export.
#include "data/duplicate_suppliers.h"
#include "data/supplier_merge.h"
#include "platform/dataset/client_data_set.h"
#include "platform/firebird/statement.h"
#include "platform/firebird/transaction.h"
#include "platform/text/cp1252.h"
#include "platform/widgets/db_edit.h"
#include "platform/widgets/db_navigator.h"
#include "tests/app/form_fixture.h"
#include "tests/support/history_tables.h"
#include "window/history_panel.h"
#include "window/table_panel.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <fstream>
#include <iterator>

using namespace quivanel;

namespace {

// 0001 has its corporate name in capitals so that "Formatar Nomes" has something to change, while
// its trade name already has the final form. Only 0002 has a CNPJ, the one kDuplicate repeats.
constexpr const char* kSuppliers =
    "insert into FORNECED (CODIGO, NOME, NOMEFANTASIA, CNPJ) values ('0001', 'ALFA COMERCIAL LTDA', 'Alfa Comercial', "
    "NULL);\n"
    "insert into FORNECED (CODIGO, NOME, NOMEFANTASIA, CNPJ) values ('0002', 'Beta Ltda', 'Beta', '11222333000181');\n"
    "insert into FORNECED (CODIGO, NOME, NOMEFANTASIA, CNPJ) values ('0003', 'Gama Ltda', 'Gama', NULL);\n";
constexpr const char* kDuplicate =
    "insert into FORNECED (CODIGO, NOME, NOMEFANTASIA, CNPJ) values ('0004', 'Beta Filial Ltda', 'Beta Filial', "
    "'11222333000181');\n";

// Each test drives the real window or runs SQL beside it, then reads the history back through a
// connection of its own or through the panel.
struct HistoryWindow : fixtures::FormFixture {
    // The order matters: the tables must exist before the seeding, or the three inserts would not
    // be recorded, and before the window starts, or it would find no history and keep the button
    // disabled.
    void startWithHistory() {
        fixtures::installHistoryTables(db.file());
        seedSuppliers(kSuppliers);
        startSignedIn();
    }
    void post() { form->DBNavigator4->button(widgets::NavigatorButton::Post)->click(); }
    // "code operation user workstation" of every change, oldest first.
    std::vector<std::string> changes() {
        // A second connection sees only what has been committed, so an entry still inside an open
        // transaction of the window would be missing from the result.
        fb::Connection reader(db.embeddedSettings());
        fb::Transaction t = reader.startTransaction(fb::TransactionKind::ReadOnly);
        // In SQL a concatenation with NULL is NULL, so without coalesce an entry with no
        // workstation would lose its whole text. With it, a seeded insert reads "0002 I SYSDBA -".
        fb::Statement s(t, "select CODIGO || ' ' || OPERACAO || ' ' || USUARIO || ' ' || coalesce(ESTACAO, '-') "
                           "from QUIVANEL_HIST_FORNECED order by ID");
        s.execute();
        std::vector<std::string> rows;
        while (s.fetch()) rows.emplace_back(s.text(0));
        return rows;
    }
    data::ReadSupplier read(const std::string& code) {
        for (data::ReadSupplier& s : data::readSuppliers(dm->SQLConnection1))
            if (s.facts.code == code) return s;
        // ADD_FAILURE marks the test as failed but does not stop it: the caller goes on with an
        // empty supplier.
        ADD_FAILURE() << "no supplier " << code;
        return {};
    }
};

}  // namespace

TEST_F(HistoryWindow, WithoutTheTablesTheButtonIsDisabledAndSaysWhatSupportInstalls) {
    seedSuppliers(kSuppliers);
    startSignedIn();
    EXPECT_FALSE(form->BotHistorico->isEnabled());
    // The tooltip is converted to CP1252 because the expected text is written in that encoding's
    // bytes, \xE3 and \xE1.
    EXPECT_NE(text::toCp1252(form->BotHistorico->toolTip())->find("n\xE3o est\xE1 instalado"), std::string::npos);
    EXPECT_NE(form->BotHistorico->toolTip().indexOf("historico.sql"), -1);
    EXPECT_EQ(form->historyVersion(), 0);
    // Missing tables are reported by the tooltip alone; no message box is shown at the start.
    EXPECT_TRUE(take().empty());
}

TEST_F(HistoryWindow, EveryRoadOfAChangeIsRecordedUnderItsUser) {
    startWithHistory();
    ASSERT_TRUE(dm->Fornecedor.locateKey(std::string("0001")));
    form->DBEdit15->setFocus();
    fixtures::typeText(form->DBEdit15, "45");
    post();                                 // a store
    form->BitBtn2->click();                 // the batch: "ALFA COMERCIAL LTDA" becomes "Alfa Comercial Ltda"
    // Another program: a change, and a duplicate the batch would have refused.
    db.runSql("update FORNECED set CIDADE = 'Campinas' where CODIGO = '0002';\n" + std::string(kDuplicate));
    // The rows changed by the other SQL reach the window's dataset only with a refresh. The
    // deletion acts on the current record, so 0001 is located again afterwards.
    form->DBNavigator4->button(widgets::NavigatorButton::Refresh)->click();
    ASSERT_TRUE(dm->Fornecedor.locateKey(std::string("0001")));
    form->DBNavigator4->button(widgets::NavigatorButton::Delete)->click();  // a deletion
    // The supplier that stays comes first, the one merged into it second: 0004 is deleted, and
    // 0002 gets no entry because nothing in it changes.
    data::mergeSupplierInto(dm->Fornecedor, dm->SQLConnection1, read("0002"), read("0004"));
    take();

    // Counted from the first ID: +0 to +2 are the seeds, +3 the store, +4 the batch, +5 and +6 the
    // other program's SQL, +7 the deletion and +8 the merge. Changes made through the window carry
    // DEMO and workstation 01; direct SQL carries SYSDBA and none.
    EXPECT_EQ(changes(), (std::vector<std::string>{"0001 I SYSDBA -", "0002 I SYSDBA -", "0003 I SYSDBA -",
                                                   "0001 A DEMO 01", "0001 A DEMO 01", "0002 A SYSDBA -",
                                                   "0004 I SYSDBA -", "0001 E DEMO 01", "0004 E DEMO 01"}));
    const std::vector<std::string> fieldsOfTheBatch = [&] {
        fb::Connection reader(db.embeddedSettings());
        fb::Transaction t = reader.startTransaction(fb::TransactionKind::ReadOnly);
        // min(ID) + 4 is the fifth entry, the batch's change of 0001. This holds only while the
        // IDs run without gaps.
        fb::Statement s(t, "select CAMPO || ': ' || ANTES || ' > ' || DEPOIS from QUIVANEL_HIST_CAMPO where "
                           "ALTERACAO = (select min(ID) + 4 from QUIVANEL_HIST_FORNECED)");
        s.execute();
        std::vector<std::string> rows;
        while (s.fetch()) rows.emplace_back(s.text(0));
        return rows;
    }();
    EXPECT_EQ(fieldsOfTheBatch, (std::vector<std::string>{"NOME: ALFA COMERCIAL LTDA > Alfa Comercial Ltda"}));
}

TEST_F(HistoryWindow, TheButtonShowsTheCurrentSuppliersChangesFindsDeletedOnesAndExports) {
    startWithHistory();
    ASSERT_TRUE(dm->Fornecedor.locateKey(std::string("0002")));
    EXPECT_TRUE(form->BotHistorico->isEnabled());
    form->DBNavigator4->button(widgets::NavigatorButton::Insert)->click();
    EXPECT_FALSE(form->BotHistorico->isEnabled()) << "a new supplier has no history yet";
    form->DBNavigator4->button(widgets::NavigatorButton::Cancel)->click();
    ASSERT_TRUE(dm->Fornecedor.locateKey(std::string("0002")));
    EXPECT_TRUE(form->BotHistorico->isEnabled());
    // 0004 is inserted and deleted entirely outside the window, so the history is the only place
    // where the panel can find it.
    db.runSql("update FORNECED set CIDADE = 'Campinas' where CODIGO = '0002';\n" + std::string(kDuplicate) +
              "delete from FORNECED where CODIGO = '0004';\n");

    form->BotHistorico->click();
    window::HistoryPanel* panel = form->PainelHistorico;
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->Titulo->text(), text::fromCp1252("Hist\xF3rico do fornecedor 0002 - Beta"));
    // Rows are one per field, newest change first: 1 for CIDADE plus 4 for CODIGO, NOME,
    // NOMEFANTASIA and CNPJ makes 5.
    ASSERT_EQ(panel->rows().size(), 5u);  // the city changed, then the four columns inserted
    EXPECT_EQ(panel->rows()[0].field, "Cidade");
    EXPECT_EQ(panel->rows()[0].after, "Campinas");
    EXPECT_EQ(panel->GradeHistorico->model()->rowCount(), 5);
    EXPECT_FALSE(form->DBEdit1->isEnabled()) << "the edits beneath take no keys";
    EXPECT_FALSE(form->BotHistorico->isEnabled()) << "nor the button beneath";
    // The navigator beside it moves on: the panel follows.
    form->DBNavigator4->button(widgets::NavigatorButton::First)->click();
    EXPECT_EQ(panel->Titulo->text(), text::fromCp1252("Hist\xF3rico do fornecedor 0001 - Alfa Comercial"));
    EXPECT_EQ(panel->rows().front().code, "0001");

    // The deleted supplier, by a part of its old corporate name.
    fixtures::typeText(panel->EditProcura, "filial");
    panel->BotProcurar->click();
    ASSERT_FALSE(panel->rows().empty());
    EXPECT_EQ(panel->rows()[0].code, "0004");
    EXPECT_EQ(panel->rows()[0].operation, "Exclus\xE3o");

    const std::string file = (db.folder() / "historico.csv").string();
    // Replacing the chooser keeps a file dialog from opening and blocking the test.
    panel->chooseExportFile = [&] { return QString::fromStdString(file); };
    // Empties the messages gathered so far, so that the single one expected below is the export's.
    take();
    panel->BotExportar->click();
    // Binary mode keeps the "\r\n" line ends that the checks below look for.
    std::ifstream in(file, std::ios::binary);
    const std::string csv((std::istreambuf_iterator<char>(in)), {});
    // The literal is split after \xF3 because a hex escape takes every hex digit that follows, and
    // the "d" of "digo" would be read as part of it.
    EXPECT_EQ(csv.substr(0, csv.find("\r\n")),
              "\"Quando\";\"C\xF3" "digo\";\"Opera\xE7\xE3o\";\"Usu\xE1rio\";\"Esta\xE7\xE3o\";\"Campo\";\"Antes\";\"Depois\"");
    // The empty field between ";;" is the workstation, absent for direct SQL. The line ends in an
    // empty "Depois" because a deletion leaves no new value.
    EXPECT_NE(csv.find(";0004;\"Exclus\xE3o\";\"SYSDBA\";;\"Raz\xE3o Social\";\"Beta Filial Ltda\";\r\n"), std::string::npos)
        << csv;
    const auto shown = take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, std::to_string(panel->rows().size()) + " linhas do hist\xF3rico exportadas para " + file + ".");

    panel->BotVoltar->click();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(form->DBEdit1->isEnabled());
    EXPECT_TRUE(form->BotHistorico->isEnabled());
}

// The table panel lies over the button too; when it goes, it gives the button back only if a
// supplier is still current.
TEST_F(HistoryWindow, APanelThatCoveredTheButtonGivesItBackOnlyWhenItCanBeUsed) {
    startWithHistory();
    form->BitBtn3->click();  // "&Tabela"
    EXPECT_FALSE(form->BotHistorico->isEnabled());
    // Emptying the table while the grid covers the button means that, after the refresh, closing
    // the grid finds no current supplier.
    db.runSql("delete from FORNECED;\n");  // another program
    form->DBNavigator4->button(widgets::NavigatorButton::Refresh)->click();
    form->PainelGrade->BitBtn1->click();  // "Voltar"
    EXPECT_FALSE(form->BotHistorico->isEnabled()) << "no supplier is current";
}
