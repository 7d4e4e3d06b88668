// The program connected to the server as the database account db/register-account.sql grants
// its rights to, not as the administrator: signing in, storing with a new trade name carried into
// the five tables, inserting, deleting and merging duplicates all work; without one of those
// rights the statement that needs it is refused with the message the program gives for a refused
// statement, and nothing of that store is written.
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <cstdlib>

#include "data/trade_name_tables.h"
#include "platform/dataset/client_data_set.h"
#include "platform/firebird/connection.h"
#include "platform/text/cp1252.h"
#include "platform/widgets/db_edit.h"
#include "platform/widgets/db_navigator.h"
#include "tests/faults/server_form.h"
#include "window/duplicates_panel.h"

using namespace quivanel;
using widgets::MessageKind;
using widgets::NavigatorButton;

namespace {

constexpr const char* kAccount = "QUIVANEL_FORNECEDORES";
constexpr const char* kAccountPassword = "Fx7q2026";
const char* const kFiveTables[] = {"NFISCAL", "COMPRAS", "ESTLOTE", "MOVEST", "COMPEDID"};

struct RestrictedAccount : fixtures::ServerForm {
    void SetUp() override {
        seedSuppliers(
            "insert into FORNECED (CODIGO, NOME, NOMEFANTASIA, CNPJ) values ('0001', 'Alfa Ltda', 'Alfa', "
            "'11222333000181');\n"
            "insert into FORNECED (CODIGO, NOME, NOMEFANTASIA, CNPJ) values ('0002', 'Alfa Comercial', "
            "'Alfa Comercial', '11.222.333/0001-81');\n"
            "insert into NFISCAL (NUMERO, FORNECEDOR) values (1, 'Alfa');\n"
            "insert into COMPRAS (CODIGO, FORNECEDOR) values (1, 'Alfa');\n"
            "insert into ESTLOTE (COMPONENTE, LOTE, FORNECEDOR) values ('C1', 'L1', 'Alfa');\n"
            "insert into MOVEST (CODIGO, FORNECEDOR) values (1, 'Alfa');\n"
            "insert into COMPEDID (PEDIDO, ITEM, FORNECEDOR) values (1, 1, 'Alfa');\n"
            "insert into NFISCAL (NUMERO, FORNECEDOR) values (2, 'Alfa Comercial');\n");
        useServer(fixtures::LoopbackServer::get());
        asAdministrator(std::string("create or alter user ") + kAccount + " password '" + kAccountPassword + "'");
        // The script as the README has the administrator run it.
        const std::string isql = "isql-fb -q -b -user SYSDBA -password '" + server.password + "' -i '" +
                                 QUIVANEL_ACCOUNT_SCRIPT + "' '" + server.host + ":" + db.file().string() + "'";
        ASSERT_EQ(std::system(isql.c_str()), 0) << "the grant script failed";
        accountUser = kAccount;
        accountPassword = kAccountPassword;
    }
    void asAdministrator(const std::string& sql) { fb::Connection(workstationSettings()).executeDirect(sql); }
    void click(NavigatorButton button) { form->DBNavigator4->button(button)->click(); }
    void typeInto(widgets::DBEdit* edit, const std::string& text) {
        edit->setFocus();
        edit->selectAll();
        fixtures::typeText(edit, text);
    }
    void rename(const std::string& tradeName) {
        typeInto(form->DBEdit1, tradeName);
        click(NavigatorButton::Post);
    }
    void insertBeta() {
        click(NavigatorButton::Insert);
        typeInto(form->EditFormula, "Beta Ltda");
        typeInto(form->DBEdit1, "Beta");
        click(NavigatorButton::Post);
    }
    std::string namesEverywhere() {
        std::string names;
        for (const char* table : kFiveTables) names += std::string(table) + "=" + supplierNamesOf(table) + " ";
        return names;
    }
};

TEST_F(RestrictedAccount, TheProgramWorksWithTheGrantedRights) {
    startSignedIn();
    ASSERT_EQ(dm->Fornecedor.fieldByName("CODIGO").asString(), "0001");  // trade-name order
    rename("Alfa Nova");
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(namesEverywhere(),
              "NFISCAL=Alfa Comercial,Alfa Nova COMPRAS=Alfa Nova ESTLOTE=Alfa Nova MOVEST=Alfa Nova "
              "COMPEDID=Alfa Nova ");

    insertBeta();
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(queryOne("select NOMEFANTASIA from FORNECED where CODIGO = '0003'"), "Beta");
    dm->Fornecedor.last();  // Beta, last in trade-name order
    click(NavigatorButton::Delete);  // confirmed
    EXPECT_EQ(take().size(), 1u);  // the confirmation
    EXPECT_EQ(queryOne("select count(*) from FORNECED where CODIGO = '0003'"), "0");

    // The duplicates list counts the five tables' rows; the merge locks, carries and deletes.
    QTest::mouseClick(form->BotDuplicados, Qt::LeftButton);
    ASSERT_NE(form->PainelDuplicados, nullptr);
    window::DuplicatesPanel& panel = *form->PainelDuplicados;
    QAbstractItemModel& grid = *panel.GradeDuplicados->model();
    ASSERT_EQ(grid.rowCount(), 2);
    ASSERT_EQ(grid.index(0, 2).data().toString(), QStringLiteral("0001"));
    panel.GradeDuplicados->setCurrentIndex(grid.index(0, 3));
    QTest::mouseClick(panel.BotManter, Qt::LeftButton);
    panel.GradeDuplicados->setCurrentIndex(grid.index(1, 3));
    QTest::mouseClick(panel.BotJuntar, Qt::LeftButton);
    const auto shown = take();
    ASSERT_EQ(shown.size(), 2u);  // the confirmation and what was done
    EXPECT_EQ(shown[1].kind, MessageKind::Plain) << shown[1].text;
    EXPECT_EQ(queryOne("select count(*) from FORNECED where CODIGO = '0002'"), "0");
    EXPECT_EQ(supplierNamesOf("NFISCAL"), "Alfa Nova,Alfa Nova");
}

// Each right taken away in turn: the program says the statement was refused, the record stays as
// typed, and the database keeps what it held.
TEST_F(RestrictedAccount, AMissingRightIsRefusedWithTheUsualMessages) {
    asAdministrator(std::string("revoke update on NFISCAL from user ") + kAccount);
    asAdministrator(std::string("revoke insert, delete on FORNECED from user ") + kAccount);
    startSignedIn();

    rename("Alfa Nova");
    auto shown = take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, MessageKind::Warning);
    EXPECT_NE(shown[0].text.find(data::kPropagationTables[0].failureMessage), std::string::npos) << shown[0].text;
    EXPECT_EQ(dm->Fornecedor.state(), ds::DataSetState::Edit);
    EXPECT_EQ(text::toCp1252(form->DBEdit1->text()), "Alfa Nova");
    EXPECT_EQ(namesEverywhere(),
              "NFISCAL=Alfa,Alfa Comercial COMPRAS=Alfa ESTLOTE=Alfa MOVEST=Alfa COMPEDID=Alfa ");
    EXPECT_EQ(queryOne("select NOMEFANTASIA from FORNECED where CODIGO = '0001'"), "Alfa");
    click(NavigatorButton::Cancel);
    take();

    insertBeta();
    shown = take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, MessageKind::ErrorReport);
    EXPECT_NE(shown[0].details.find("no permission for INSERT"), std::string::npos) << shown[0].details;
    EXPECT_EQ(dm->Fornecedor.state(), ds::DataSetState::Insert);
    EXPECT_EQ(text::toCp1252(form->EditFormula->text()), "Beta Ltda");
    EXPECT_EQ(queryOne("select count(*) from FORNECED"), "2");
    click(NavigatorButton::Cancel);
    take();

    click(NavigatorButton::Delete);
    shown = take();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().kind, MessageKind::ErrorReport);
    EXPECT_NE(shown.back().details.find("no permission for DELETE"), std::string::npos) << shown.back().details;
    EXPECT_EQ(queryOne("select count(*) from FORNECED"), "2");
}

// Without the sign-in's read of the users the program cannot sign anyone in, and says why.
TEST_F(RestrictedAccount, WithoutReadingTheUsersTheStartSaysSo) {
    asAdministrator(std::string("revoke select on USUARIOS from user ") + kAccount);
    db.runSql("insert into USUARIOS (USUARIO, SENHA, ACESSO) values ('KNJNDNDD', 'NCMMMCLM', 'SKSSSSSSSS');\n");
    ASSERT_TRUE(start());
    form->EditNome->setText("demo");
    form->EditSenhaU->setText("1234");
    fixtures::pressKey(form->EditSenhaU, Qt::Key_Return);
    EXPECT_FALSE(form->PainelDeFormulas->isVisible());
    const auto shown = take();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[0].kind, MessageKind::ErrorReport);
    EXPECT_NE(shown[0].details.find("no permission for SELECT"), std::string::npos) << shown[0].details;
}

}  // namespace
