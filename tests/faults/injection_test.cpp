// Text that would change a statement if it were pasted into one: every input that reaches the
// database is stored or compared as it is, and no statement but the program's own runs.
#include <QLineEdit>
#include <QToolButton>

#include "platform/dataset/client_data_set.h"
#include "platform/text/casing.h"
#include "platform/text/cp1252.h"
#include "platform/widgets/db_edit.h"
#include "platform/widgets/db_navigator.h"
#include "signin/password_codec.h"
#include "tests/app/form_fixture.h"

using namespace quivanel;
using app::TFormFormulas;

namespace {

constexpr const char* kAlfa =
    "insert into FORNECED (CODIGO, NOME, NOMEFANTASIA) values ('0001', 'Alfa Comercial Ltda', 'Alfa');\n"
    "insert into FORNECED (CODIGO, NOME, NOMEFANTASIA) values ('0002', 'Beta Comercial Ltda', 'Beta');\n";

struct Input {
    const char* what;
    widgets::DBEdit* TFormFormulas::*edit;
    const char* column;
    const char* typed;
    const char* stored;  // what the register's own rules make of it, nothing more
};

// The names go through the cleaning and normalisation, which keep quotes and dashes.
const Input kInputs[] = {
    {"LegalName", &TFormFormulas::EditFormula, "NOME", "Alfa'); delete from FORNECED; --",
     "Alfa' delete from FORNECED --"},
    {"TradeName", &TFormFormulas::DBEdit1, "NOMEFANTASIA", "O'Hara' or '1'='1", "O'hara' Or '1''1"},
    {"City", &TFormFormulas::DBEdit6, "CIDADE", "X'; drop table USUARIOS; --", "X'; drop table USUARIOS; --"},
    // The mask lets only the fourteen CNPJ positions in; the rest of the text is refused.
    {"Cnpj", &TFormFormulas::DBEdit12, "CNPJ", "11222333000181' or '1'='1", "11222333000181"},
};

struct Injection : fixtures::FormFixture {
    // The rows of a table, read beside supplier 0001's columns.
    std::string count(const std::string& table) { return stored("0001", "(select count(*) from " + table + ")"); }
};

struct InjectionThroughAnEdit : Injection, ::testing::WithParamInterface<Input> {};

TEST_P(InjectionThroughAnEdit, IsStoredAsText) {
    const Input& input = GetParam();
    seedSuppliers(kAlfa);
    startSignedIn();
    widgets::DBEdit* edit = form.get()->*input.edit;
    edit->setFocus();
    edit->selectAll();
    fixtures::typeText(edit, input.typed);
    form->DBNavigator4->button(widgets::NavigatorButton::Post)->click();

    EXPECT_TRUE(take().empty());
    EXPECT_EQ(stored("0001", input.column), input.stored);
    EXPECT_EQ(stored("0002", "NOME"), "Beta Comercial Ltda");
    EXPECT_EQ(count("FORNECED"), "2");
    EXPECT_EQ(count("USUARIOS"), "1");
}

INSTANTIATE_TEST_SUITE_P(, InjectionThroughAnEdit, ::testing::ValuesIn(kInputs),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(Injection, TradeNameWithQuotesIsCarriedIntoTheOtherTablesAsAValue) {
    seedSuppliers(
        "insert into FORNECED (CODIGO, NOME, NOMEFANTASIA) values ('0001', 'Davila Ltda', 'D''avila');\n"
        "insert into NFISCAL (NUMERO, FORNECEDOR) values (1, 'D''avila');\n"
        "insert into NFISCAL (NUMERO, FORNECEDOR) values (2, 'Outro');\n");
    startSignedIn();
    form->DBEdit1->setFocus();
    form->DBEdit1->selectAll();
    fixtures::typeText(form->DBEdit1, "D'avila' or ''='");
    form->DBNavigator4->button(widgets::NavigatorButton::Post)->click();

    EXPECT_TRUE(take().empty());
    EXPECT_EQ(stored("0001", "NOMEFANTASIA"), "D'avila' Or '''");
    EXPECT_EQ(stored("0001", "(select FORNECEDOR from NFISCAL where NUMERO = 1)"), "D'avila' Or '''");
    EXPECT_EQ(stored("0001", "(select FORNECEDOR from NFISCAL where NUMERO = 2)"), "Outro");
}

// The user name is looked up encoded and then names the workstation in a statement; the
// password is compared encoded.
TEST_F(Injection, SignInComparesNameAndPasswordAsText) {
    const std::string name = "x' or 'a'='a", password = "'or'1";
    db.runSql("insert into USUARIOS (USUARIO, SENHA, ACESSO) values ('" +
              signin::PasswordCodec(text::upperAscii(name)) + "', '" +
              signin::PasswordCodec(text::upperAscii(password)) +
              "', 'S_');\n"
              "insert into ESTACOES (ESTACAO, DATBASNAM, USUARIO) values ('01', 'OUTRA', 'OUTRO');\n"
              "insert into ESTACOES (ESTACAO, DATBASNAM, USUARIO) values ('07', 'DEMO', 'x'' or ''a''=''a');\n");
    ASSERT_TRUE(start());
    struct Attempt {
        std::string name, password, message;
    } refused[] = {
        {"' or ''='", "x", "Usu\xE1rio ' or ''=' n\xE3o autorizado"},
        {name, "' or ''='", "Senha incorreta. Tente novamente."},
    };
    for (const Attempt& a : refused) {
        form->EditNome->setText(text::fromCp1252(a.name));
        form->EditSenhaU->setText(text::fromCp1252(a.password));
        fixtures::pressKey(form->EditSenhaU, Qt::Key_Return);
        const auto shown = take();
        ASSERT_EQ(shown.size(), 1u) << a.name;
        EXPECT_EQ(shown[0].text, a.message);
        EXPECT_FALSE(form->PainelDeFormulas->isVisible()) << a.name;
    }

    form->EditNome->setText(text::fromCp1252(name));
    form->EditSenhaU->setText(text::fromCp1252(password));
    fixtures::pressKey(form->EditSenhaU, Qt::Key_Return);
    EXPECT_TRUE(take().empty());
    EXPECT_TRUE(form->PainelDeFormulas->isVisible());
    EXPECT_TRUE(form->windowTitle().endsWith(QStringLiteral("Esta\u00E7\u00E3o: 07")))
        << form->windowTitle().toStdString();
}

}  // namespace
