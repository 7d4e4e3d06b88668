// The I.E checked at store through the real window: a refused one is listed after the CNPJ,
// marked and focused on its edit; a number nobody touched in the edit does not block the store;
// "VALIDAR IE" switches the check off; "Formatar Nomes" never refuses a supplier for it; the
// duplicates panel groups suppliers sharing one I.E in one state.
#include "platform/dataset/client_data_set.h"
#include "platform/widgets/db_edit.h"
#include "platform/widgets/db_navigator.h"
#include "platform/text/cp1252.h"
#include "tests/app/form_fixture.h"
#include "window/duplicates_panel.h"
#include "window/marked_edit.h"

#include <QAbstractItemModel>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

using namespace quivanel;
using widgets::MessageKind;

namespace {

// 110.042.490.114 is a valid São Paulo number; with its last digit changed it is not.
constexpr const char* kBadSaoPaulo = "110.042.490.115";
const std::string kBadSaoPauloMessage =
    "A Inscri\xE7\xE3o Estadual informada n\xE3o \xE9 v\xE1lida para o estado SP: pela regra de S\xE3o Paulo, os "
    "d\xEDgitos verificadores n\xE3o conferem; confira os algarismos digitados.";

struct IeCheck : fixtures::FormFixture {
    void SetUp() override {
        seedSuppliers(
            "insert into FORNECED (CODIGO, NOME, NOMEFANTASIA, ESTADO, TEL, IE) values ('0001', 'Alfa Ltda', 'Alfa', "
            "'SP', '(11) 3333-0000', '110.042.490.114');\n"
            "insert into FORNECED (CODIGO, NOME, NOMEFANTASIA, ESTADO, TEL, IE) values ('0002', 'Beta Ltda', 'Beta', "
            "'SP', '(11) 4444-0000', '" + std::string(kBadSaoPaulo) + "');\n");
    }
    // Focus into the edit, replace its text by typing, then leave it.
    void type(widgets::DBEdit* edit, const std::string& text) {
        edit->setFocus();
        edit->selectAll();
        fixtures::typeText(edit, text);
        form->DBEdit14->setFocus();
    }
    void post() { form->DBNavigator4->button(widgets::NavigatorButton::Post)->click(); }
    void goTo(const std::string& code) { ASSERT_TRUE(dm->Fornecedor.locateKey(code)); }
};

}  // namespace

TEST_F(IeCheck, ARefusedNumberIsListedAfterTheCnpjMarkedAndFocused) {
    startSignedIn();
    type(form->DBEdit13, kBadSaoPaulo);
    post();
    auto shown = take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "VALIDANDO DADOS");
    EXPECT_EQ(shown[0].text, "1 - " + kBadSaoPauloMessage + "\r\n");
    EXPECT_EQ(window::editColor(form->DBEdit13), window::kMarkColor);
    EXPECT_EQ(focused(), form->DBEdit13);
    EXPECT_EQ(dm->Fornecedor.state(), ds::DataSetState::Edit);
    EXPECT_EQ(stored("0001", "IE"), "110.042.490.114");

    // With a CNPJ problem too, the I.E comes second and the focus goes to the CNPJ, first in tab order.
    type(form->DBEdit12, "11222333000182");
    post();
    shown = take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "1 - O CNPJ informado \xE9 inv\xE1lido ou j\xE1 est\xE1 cadastrado.\r\n2 - " +
                                 kBadSaoPauloMessage + "\r\n");
    EXPECT_EQ(focused(), form->DBEdit12);

    // Corrected, typed without its mask, it is stored as typed and the mark goes.
    type(form->DBEdit12, "11222333000181");
    type(form->DBEdit13, "110042490114");
    post();
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(window::editColor(form->DBEdit13), window::kWindowColor);
    EXPECT_EQ(stored("0001", "IE"), "110042490114");
}

TEST_F(IeCheck, AStoredBadNumberNobodyTouchedDoesNotBlockAChangedTelephone) {
    seedSuppliers("update FORNECED set ESTADO = 'sp' where CODIGO = '0002';\n");  // as another program stored it
    startSignedIn();
    goTo("0002");
    type(form->DBEdit8, "(11) 5555-0000");
    form->DBEdit7->setFocus();  // passing through the Estado writes it in capitals: the same state
    form->DBEdit14->setFocus();
    post();
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(stored("0002", "TEL"), "(11) 5555-0000");
    EXPECT_EQ(stored("0002", "ESTADO"), "SP");

    // Changing its state is touching it: the number is checked by the new state's rule.
    type(form->DBEdit7, "rj");
    post();
    const auto shown = take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text,
              "1 - A Inscri\xE7\xE3o Estadual informada n\xE3o \xE9 v\xE1lida para o estado RJ: pela regra do Rio de "
              "Janeiro, a inscri\xE7\xE3o tem 8 d\xEDgitos, e a informada tem 12.\r\n");
    EXPECT_EQ(focused(), form->DBEdit13);
    EXPECT_EQ(stored("0002", "ESTADO"), "SP");
}

TEST_F(IeCheck, ANewSupplierIsCheckedAndNeedsItsState) {
    startSignedIn();
    form->DBNavigator4->button(widgets::NavigatorButton::Insert)->click();
    type(form->EditFormula, "Gama Ltda");
    type(form->DBEdit1, "Gama");
    type(form->DBEdit13, "110.042.490.114");
    post();
    auto shown = take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "1 - Informe o Estado para conferir a Inscri\xE7\xE3o Estadual.\r\n");
    EXPECT_EQ(focused(), form->DBEdit13);
    EXPECT_EQ(dm->Fornecedor.state(), ds::DataSetState::Insert);

    type(form->DBEdit7, "sp");
    post();
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(stored("0003", "IE"), "110.042.490.114");
}

TEST_F(IeCheck, ValidarIeNSwitchesTheCheckOffAndLeavesTheCnpjCheckOn) {
    iniLines = {fixtures::iniLine("VALIDAR IE", "N")};
    startSignedIn();
    type(form->DBEdit13, kBadSaoPaulo);
    post();
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(stored("0001", "IE"), kBadSaoPaulo);

    type(form->DBEdit12, "11222333000182");
    post();
    const auto shown = take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "1 - O CNPJ informado \xE9 inv\xE1lido ou j\xE1 est\xE1 cadastrado.\r\n");
}

TEST_F(IeCheck, FormatarNomesNeverRefusesASupplierForItsNumber) {
    seedSuppliers("update FORNECED set NOME = 'BETA LTDA', NOMEFANTASIA = 'BETA  DISTRIBUIDORA' where CODIGO = '0002';\n");
    startSignedIn();
    form->BitBtn2->click();
    const auto shown = take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, MessageKind::Plain);
    EXPECT_EQ(shown[0].text, "Pronto");
    EXPECT_EQ(stored("0002", "NOMEFANTASIA"), "Beta Distribuidora");
    EXPECT_EQ(stored("0002", "IE"), kBadSaoPaulo);
}

TEST_F(IeCheck, TheDuplicatesPanelGroupsSuppliersSharingAnIeInOneState) {
    seedSuppliers(
        "insert into FORNECED (CODIGO, NOME, NOMEFANTASIA, ESTADO, IE) values ('0003', 'Gama Ltda', 'Gama', 'SP', "
        "'110042490114');\n"
        "insert into FORNECED (CODIGO, NOME, NOMEFANTASIA, ESTADO, IE) values ('0004', 'Delta Ltda', 'Delta', 'MG', "
        "'110.042.490.114');\n");
    startSignedIn();
    form->BotDuplicados->click();
    ASSERT_NE(form->PainelDuplicados, nullptr);
    const QAbstractItemModel& grid = *form->PainelDuplicados->GradeDuplicados->model();
    const auto cell = [&](int row, int column) { return *text::toCp1252(grid.index(row, column).data().toString()); };
    ASSERT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(cell(0, 1) + " " + cell(0, 2) + " " + cell(1, 1) + " " + cell(1, 2), "I.E 0001 I.E 0003");
}
