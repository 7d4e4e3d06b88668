#include "platform/dataset/client_data_set.h"
#include "platform/firebird/statement.h"
#include "platform/firebird/transaction.h"
#include "platform/text/cp1252.h"
#include "platform/widgets/db_edit.h"
#include "platform/widgets/db_navigator.h"
#include "tests/app/form_fixture.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

using namespace quivanel;
using widgets::MessageKind;

namespace {

struct FormatarNomes : fixtures::FormFixture {
    void run() { form->BitBtn2->click(); }
    std::string currentCode() { return dm->Fornecedor.fieldByName("CODIGO").asString(); }
    void goTo(const std::string& code) { ASSERT_TRUE(dm->Fornecedor.locateKey(code)); }
    // The codes in the order the record set holds them.
    std::vector<std::string> cachedOrder() {
        std::vector<std::string> codes;
        for (const auto& row : dm->Fornecedor.rows()) codes.push_back(ds::displayText(row[0]));
        return codes;
    }
    std::string nfiscalFornecedor(int numero) {
        fb::Connection reader(db.embeddedSettings());
        fb::Transaction t = reader.startTransaction();
        fb::Statement s(t, "select FORNECEDOR from NFISCAL where NUMERO = ?");
        s.execute({std::int64_t{numero}});
        return s.fetch() ? std::get<std::string>(s.value(0)) : "<none>";
    }
};

// Formatted, every trade name sorts after all the capitals of the others: visiting by row number
// after each re-read skips some and repeats others. A second pass would also show in the
// corporate names, whose accented capital the validation has replaced by then ("SAo" becomes
// "Sao").
TEST_F(FormatarNomes, EverySupplierOfAReorderingTableIsFormattedOnce) {
    seedSuppliers(
        "insert into FORNECED (CODIGO, NOME, NOMEFANTASIA) values ('0001', 'FARMACIA S\xC3O BENTO', 'DROGA GAMA');\n"
        "insert into FORNECED (CODIGO, NOME, NOMEFANTASIA) values ('0002', 'CASA S\xC3O JORGE', 'DROGA ALFA');\n"
        "insert into FORNECED (CODIGO, NOME, NOMEFANTASIA) values ('0003', 'BOTICA S\xC3O LUCAS', 'DROGA DELTA');\n"
        "insert into FORNECED (CODIGO, NOME, NOMEFANTASIA) values ('0004', 'EMPORIO S\xC3O JOAO', 'DROGA BETA');\n"
        "insert into FORNECED (CODIGO, NOME, NOMEFANTASIA) values ('0005', 'Laboratorio SAo Paulo', 'Lab');\n");
    startSignedIn();
    goTo("0003");
    run();

    const std::pair<const char*, const char*> expected[] = {
        {"Farmacia SAo Bento", "Droga Gama"}, {"Casa SAo Jorge", "Droga Alfa"},   {"Botica SAo Lucas", "Droga Delta"},
        {"Emporio SAo Joao", "Droga Beta"},   {"Laboratorio Sao Paulo", "Lab"},
    };
    for (int i = 0; i < 5; ++i) {
        const std::string code = "000" + std::to_string(i + 1);
        EXPECT_EQ(stored(code, "NOME"), expected[i].first) << code;
        EXPECT_EQ(stored(code, "NOMEFANTASIA"), expected[i].second) << code;
    }
    const auto shown = take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, MessageKind::Plain);
    EXPECT_EQ(shown[0].text, "Pronto");
    EXPECT_EQ(currentCode(), "0003") << "back on the record that was current";
    EXPECT_EQ(cachedOrder(), (std::vector<std::string>{"0002", "0004", "0003", "0001", "0005"})) << "re-read at the end";
    EXPECT_EQ(form->PainelProgresso->text(), QStringLiteral("Formatando nomes: 5 de 5"));
    EXPECT_FALSE(form->PainelProgresso->isVisible());
    // Where it was shown it hid none of the editing panel's buttons, edits or captions.
    for (QWidget* w : form->PainelDeFormulas->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (w->isHidden() || w->metaObject() == &QFrame::staticMetaObject) continue;  // the panels' frame
        EXPECT_FALSE(w->geometry().intersects(form->PainelProgresso->geometry())) << w->objectName().toStdString();
    }

    // A store after the batch re-reads again.
    form->DBEdit1->setFocus();
    form->DBEdit1->selectAll();
    fixtures::typeText(form->DBEdit1, "Droga Zeta");
    form->DBNavigator4->button(widgets::NavigatorButton::Post)->click();
    EXPECT_EQ(stored("0003", "NOMEFANTASIA"), "Droga Zeta");
    EXPECT_EQ(cachedOrder(), (std::vector<std::string>{"0002", "0004", "0001", "0003", "0005"}));
}

TEST_F(FormatarNomes, AccentedCapitalsEndWithoutTheirAccentAndTheTradeNameIsCarriedOver) {
    seedSuppliers(
        "insert into FORNECED (CODIGO, NOME, NOMEFANTASIA) values ('0001', 'DROGARIA S\xC3O PAULO', "
        "'DROGARIA S\xC3O PAULO');\n"
        "insert into NFISCAL (NUMERO, FORNECEDOR) values (1, 'DROGARIA S\xC3O PAULO');\n");
    startSignedIn();
    run();
    EXPECT_EQ(stored("0001", "NOME"), "Drogaria SAo Paulo");
    EXPECT_EQ(stored("0001", "NOMEFANTASIA"), "Drogaria Sao Paulo");
    EXPECT_EQ(nfiscalFornecedor(1), "Drogaria Sao Paulo");
    EXPECT_EQ(form->Remembered.nomeFantasiaAnterior, "Drogaria Sao Paulo");
}

TEST_F(FormatarNomes, AnEmptyCorporateNameStopsTheBatchAtThatSupplier) {
    seedSuppliers(
        "insert into FORNECED (CODIGO, NOME, NOMEFANTASIA) values ('0001', 'ALFA LTDA', 'ALFA');\n"
        "insert into FORNECED (CODIGO, NOME, NOMEFANTASIA) values ('0002', '   ', 'ALMA');\n"
        "insert into FORNECED (CODIGO, NOME, NOMEFANTASIA) values ('0003', 'GAMA LTDA', 'AMORA');\n");
    startSignedIn();
    goTo("0003");
    run();

    EXPECT_EQ(stored("0001", "NOME"), "Alfa Ltda");
    EXPECT_EQ(stored("0002", "NOMEFANTASIA"), "ALMA");
    EXPECT_EQ(stored("0003", "NOME"), "GAMA LTDA");
    const auto shown = take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, MessageKind::Warning);
    EXPECT_EQ(shown[0].caption, "VALIDANDO DADOS");
    EXPECT_NE(shown[0].text.find("Raz\xE3o Social"), std::string::npos) << shown[0].text;
    EXPECT_EQ(currentCode(), "0002");
    EXPECT_EQ(dm->Fornecedor.state(), ds::DataSetState::Edit);
    EXPECT_EQ(form->DBEdit1->text(), QStringLiteral("Alma"));
    EXPECT_FALSE(form->PainelProgresso->isVisible());
    EXPECT_FALSE(dm->deferReread);

    // Dropping the refused supplier brings the re-read the batch left out: "Alfa" now sorts last.
    form->DBNavigator4->button(widgets::NavigatorButton::Cancel)->click();
    EXPECT_EQ(cachedOrder(), (std::vector<std::string>{"0002", "0003", "0001"}));
}

TEST_F(FormatarNomes, ADatabaseRefusalStopsTheBatchInTheErrorReport) {
    seedSuppliers(
        "insert into FORNECED (CODIGO, NOME, NOMEFANTASIA) values ('0001', 'ALFA LTDA', 'ALFA');\n"
        "insert into FORNECED (CODIGO, NOME, NOMEFANTASIA) values ('0002', 'BETA LTDA', 'BETA');\n");
    startSignedIn();
    db.runSql("delete from FORNECED where CODIGO = '0002';\n");  // by another workstation
    run();

    EXPECT_EQ(stored("0001", "NOME"), "Alfa Ltda");
    const auto shown = take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, MessageKind::ErrorReport);
    EXPECT_EQ(currentCode(), "0002");
    EXPECT_TRUE(dm->Fornecedor.editing());
    EXPECT_FALSE(dm->deferReread);
}

TEST_F(FormatarNomes, WithoutSuppliersOnlyPronto) {
    startSignedIn();
    run();
    const auto shown = take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, MessageKind::Plain);
    EXPECT_EQ(shown[0].text, "Pronto");
    EXPECT_TRUE(dm->Fornecedor.isEmpty());
}

}  // namespace
