// Suppliers as other programs of the suite may have stored them: NULL in every column the table
// allows, codes padded by their CHAR column, a trade name longer than its edit takes, and the
// bytes Windows-1252 leaves undefined. The window shows them as they are and, when the user does
// not change them, stores them back byte for byte.
#include <QToolButton>
#include <map>

#include "platform/dataset/client_data_set.h"
#include "platform/text/cp1252.h"
#include "platform/widgets/db_edit.h"
#include "platform/widgets/db_navigator.h"
#include "platform/widgets/db_text.h"
#include "tests/app/form_fixture.h"

using namespace quivanel;

namespace {

constexpr const char* kColumns[] = {
    "CODIGO", "NOME", "NOMEFANTASIA", "ENDERECO", "COMPLEMENTO", "CEP", "CIDADE", "ESTADO",
    "TEL",    "FAX",  "E_MAIL",       "SITE",     "CNPJ",        "IE",  "IM",     "PRAZO_PAGAMENTO"};

// The code '7' and nothing else; the CHAR(4) column gives it back as "7   ".
constexpr const char* kBareCode = "7   ";

struct StoredData : fixtures::FormFixture {
    void SetUp() override {
        seedSuppliers(
            "insert into FORNECED (CODIGO) values ('7');\n"
            "insert into FORNECED (CODIGO, NOME, NOMEFANTASIA, ENDERECO, COMPLEMENTO, CEP, CIDADE, ESTADO, TEL, FAX, "
            "E_MAIL, SITE, CNPJ, IE, IM, PRAZO_PAGAMENTO) values ('0002', 'Comercial \x81\x8D\x8F\x90\x9D Ltda', "
            "'Distribuidora Nacional Produtos Quimicos', 'Rua \x90 \x9D, 10', 'Centro \x80\x8D', '13000-000', "
            "'Campinas', 'S', '(19) 3333-0000', NULL, 'VENDAS@EXEMPLO.COM', 'WWW.EXEMPLO.COM', '11222333000181', "
            "'ISENTO', '', 30);\n");
        startSignedIn();
    }

    std::map<std::string, std::string> row(const std::string& code) {
        std::map<std::string, std::string> values;
        for (const char* column : kColumns) values[column] = stored(code, column);
        return values;
    }
    // What the edits show, as the bytes they would store.
    std::map<std::string, std::string> shown() {
        std::map<std::string, std::string> values{{"CODIGO", *text::toCp1252(form->CodigoText->text())}};
        for (widgets::DBEdit* edit : form->dataAwareEdits()) values[edit->fieldName()] = edit->enteredText();
        return values;
    }
    // The stored row as the edits show it: NULL as empty text.
    static std::map<std::string, std::string> asShown(std::map<std::string, std::string> values) {
        for (auto& [column, value] : values)
            if (value == "<null>") value.clear();
        return values;
    }
    void post() { form->DBNavigator4->button(widgets::NavigatorButton::Post)->click(); }
};

TEST_F(StoredData, ForeignRowsAreShownAsStored) {
    for (const std::string code : {kBareCode, "0002"}) {
        ASSERT_TRUE(dm->Fornecedor.locateKey(code)) << code;
        EXPECT_EQ(shown(), asShown(row(code))) << code;
    }
    EXPECT_GT(form->DBEdit1->text().size(), form->DBEdit1->maxChars());
    EXPECT_TRUE(take().empty());
}

TEST_F(StoredData, ChangingOneColumnStoresEveryOtherBackByteForByte) {
    ASSERT_TRUE(dm->Fornecedor.locateKey(std::string("0002")));
    auto expected = row("0002");
    form->DBEdit15->setFocus();
    form->DBEdit15->selectAll();
    fixtures::typeText(form->DBEdit15, "45");
    post();
    EXPECT_TRUE(take().empty());
    expected["PRAZO_PAGAMENTO"] = "45";
    EXPECT_EQ(row("0002"), expected);
}

TEST_F(StoredData, RowOfNullsTakesItsNamesAndKeepsItsNulls) {
    ASSERT_TRUE(dm->Fornecedor.locateKey(std::string(kBareCode)));
    auto expected = row(kBareCode);
    form->EditFormula->setFocus();
    fixtures::typeText(form->EditFormula, "Setimo Comercial Ltda");
    form->DBEdit1->setFocus();
    fixtures::typeText(form->DBEdit1, "Setimo");
    post();
    EXPECT_TRUE(take().empty());
    expected["NOME"] = "Setimo Comercial Ltda";
    expected["NOMEFANTASIA"] = "Setimo";
    EXPECT_EQ(row(kBareCode), expected);
    EXPECT_EQ(expected["CEP"], "<null>");
}

}  // namespace
