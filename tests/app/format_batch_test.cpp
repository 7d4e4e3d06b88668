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

    // A supplier recorded by its trade name in each of the five tables (document number n).
    void seedSupplierWithDocuments(int n, const std::string& nome, const std::string& nomeFantasia) {
        const std::string code = "000" + std::to_string(n), number = std::to_string(n), name = "'" + nomeFantasia + "'";
        seedSuppliers("insert into FORNECED (CODIGO, NOME, NOMEFANTASIA) values ('" + code + "', '" + nome + "', " +
                      name + ");\n"
                      "insert into NFISCAL (NUMERO, FORNECEDOR) values (" + number + ", " + name + ");\n"
                      "insert into COMPRAS (CODIGO, FORNECEDOR) values (" + number + ", " + name + ");\n"
                      "insert into ESTLOTE (COMPONENTE, LOTE, FORNECEDOR, LOCAL_ESTOQUE) values ('C1', 'L" + number +
                      "', " + name + ", 'A');\n"
                      "insert into MOVEST (CODIGO, FORNECEDOR) values (" + number + ", " + name + ");\n"
                      "insert into COMPEDID (PEDIDO, ITEM, FORNECEDOR) values (1, " + number + ", " + name + ");\n");
    }
    // FORNECEDOR of every row of one of the five tables as committed, in the database's order.
    std::vector<std::string> committedNamesIn(const std::string& table) {
        fb::Connection reader(db.embeddedSettings());
        fb::Transaction t = reader.startTransaction();
        fb::Statement s(t, "select FORNECEDOR from " + table + " order by FORNECEDOR");
        s.execute();
        std::vector<std::string> names;
        while (s.fetch()) names.emplace_back(s.text(0));
        return names;
    }
    // The suppliers whose corporate name the batch has formatted and committed ("FORNECEDOR n"
    // becomes "Fornecedor n").
    int committedFormatted() {
        int n = 0;
        for (const std::string& row : db.storedByCode("NOME")) n += row.find("=Fornecedor ") != std::string::npos;
        return n;
    }
};

constexpr const char* kFiveTables[] = {"NFISCAL", "COMPRAS", "ESTLOTE", "MOVEST", "COMPEDID"};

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
    EXPECT_FALSE(dm->rereadDeferred());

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
    EXPECT_FALSE(dm->rereadDeferred());
}

// The batch shares one transaction between many suppliers; a refused one is undone alone and the
// ones before it are committed before its box appears, as when each was committed by itself.
TEST_F(FormatarNomes, ARefusedSupplierIsUndoneAloneAndThoseBeforeItAreCommittedBeforeItsBox) {
    seedSupplierWithDocuments(1, "ALFA LTDA", "ALFA");
    seedSupplierWithDocuments(2, "BETA LTDA", "BETA");
    seedSupplierWithDocuments(3, "GAMA LTDA", "GAMA");
    // Renamed, BETA's stock row would clash with this one: the rename is refused in ESTLOTE alone.
    seedSuppliers("insert into ESTLOTE (COMPONENTE, LOTE, FORNECEDOR, LOCAL_ESTOQUE) values ('C1', 'L2', 'Beta', 'A');\n");
    startSignedIn();

    const std::vector<std::string> asTheBoxShows[] = {{"Alfa", "BETA", "GAMA"}, {"Alfa", "BETA", "Beta", "GAMA"}};
    auto expectAlfaStoredAndBetaUndone = [&] {
        EXPECT_EQ(stored("0001", "NOME"), "Alfa Ltda");
        EXPECT_EQ(stored("0001", "NOMEFANTASIA"), "Alfa");
        EXPECT_EQ(stored("0002", "NOME"), "BETA LTDA");
        EXPECT_EQ(stored("0002", "NOMEFANTASIA"), "BETA");
        EXPECT_EQ(stored("0003", "NOME"), "GAMA LTDA");
        for (const char* table : kFiveTables)
            EXPECT_EQ(committedNamesIn(table), asTheBoxShows[std::string(table) == "ESTLOTE"]) << table;
    };
    int boxes = 0;
    messages.whenShown = [&](const widgets::RecordedMessage&) {
        ++boxes;
        expectAlfaStoredAndBetaUndone();
    };
    run();
    messages.whenShown = nullptr;

    EXPECT_EQ(boxes, 1);
    expectAlfaStoredAndBetaUndone();
    const auto shown = take();
    ASSERT_EQ(shown.size(), 1u) << "no \"Pronto\"";
    EXPECT_EQ(shown[0].kind, MessageKind::Warning);
    EXPECT_EQ(shown[0].caption, "ATUALIZANDO NOME FANTASIA...");
    EXPECT_EQ(shown[0].text.find("\"ESTLOTE\""), shown[0].text.find("\"")) << "ESTLOTE alone: " << shown[0].text;
    EXPECT_EQ(currentCode(), "0002");
    EXPECT_EQ(dm->Fornecedor.state(), ds::DataSetState::Edit);
    EXPECT_EQ(form->DBEdit1->text(), QStringLiteral("Beta"));
    EXPECT_EQ(form->Remembered.nomeFantasiaAnterior, "BETA") << "storing again carries the old name over";

    // With the clash gone, storing the supplier again does its whole pass.
    seedSuppliers("delete from ESTLOTE where FORNECEDOR = 'Beta';\n");
    form->DBNavigator4->button(widgets::NavigatorButton::Post)->click();
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(stored("0002", "NOMEFANTASIA"), "Beta");
    for (const char* table : kFiveTables)
        EXPECT_EQ(committedNamesIn(table), (std::vector<std::string>{"Alfa", "Beta", "GAMA"})) << table;
}

// The same when the database refuses the supplier's row after its name was carried over: the
// error report comes after the commit of the suppliers before it.
TEST_F(FormatarNomes, ASupplierDeletedMeanwhileIsUndoneAloneBeforeTheErrorReport) {
    seedSupplierWithDocuments(1, "ALFA LTDA", "ALFA");
    seedSupplierWithDocuments(2, "BETA LTDA", "BETA");
    startSignedIn();
    db.runSql("delete from FORNECED where CODIGO = '0002';\n");  // by another workstation
    messages.whenShown = [&](const widgets::RecordedMessage& shown) {
        EXPECT_EQ(shown.kind, MessageKind::ErrorReport);
        EXPECT_EQ(stored("0001", "NOMEFANTASIA"), "Alfa");
        for (const char* table : kFiveTables)
            EXPECT_EQ(committedNamesIn(table), (std::vector<std::string>{"Alfa", "BETA"})) << table;
    };
    run();
    messages.whenShown = nullptr;
    EXPECT_EQ(take().size(), 1u);
    EXPECT_EQ(currentCode(), "0002");
    EXPECT_TRUE(dm->Fornecedor.editing());
}

// Formatted, both trade names become "Droga X Alfa": the second supplier's check must see the
// first one's new name although the batch has not committed it yet.
TEST_F(FormatarNomes, ACheckSeesTheNamesTheBatchStoredBeforeIt) {
    seedSuppliers(
        "insert into FORNECED (CODIGO, NOME, NOMEFANTASIA) values ('0001', 'UM LTDA', 'DROGA X  ALFA');\n"
        "insert into FORNECED (CODIGO, NOME, NOMEFANTASIA) values ('0002', 'DOIS LTDA', 'DROGA X DA ALFA');\n");
    startSignedIn();
    messages.whenShown = [&](const widgets::RecordedMessage&) { EXPECT_EQ(stored("0001", "NOMEFANTASIA"), "Droga X Alfa"); };
    run();
    messages.whenShown = nullptr;

    const auto shown = take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "VALIDANDO DADOS");
    EXPECT_NE(shown[0].text.find("J\xE1 existe um cadastro de fornecedor com o nome fantasia \"Droga X Alfa\""),
              std::string::npos)
        << shown[0].text;
    EXPECT_EQ(currentCode(), "0002");
    EXPECT_EQ(dm->Fornecedor.state(), ds::DataSetState::Edit);
    EXPECT_EQ(stored("0002", "NOMEFANTASIA"), "DROGA X DA ALFA");
    EXPECT_EQ(stored("0002", "NOME"), "DOIS LTDA");
}

// More suppliers than one transaction holds: each transaction is committed when the next store
// begins after its bound, and the batch ends as one.
TEST_F(FormatarNomes, ABatchLargerThanOneTransactionCommitsAtEachBound) {
    struct Case {
        const char* name;
        data::StoreBatchBound bound;
        std::vector<int> committedAsEachStoreBegins;
    } cases[] = {
        {"two suppliers", {2, std::chrono::hours(1)}, {0, 0, 0, 2, 2}},
        {"no time", {200, std::chrono::seconds(0)}, {0, 0, 1, 2, 3}},
        {"the default", {}, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db.runSql("delete from FORNECED;\n");
        for (int i = 1; i <= 5; ++i)
            seedSuppliers("insert into FORNECED (CODIGO, NOME, NOMEFANTASIA) values ('000" + std::to_string(i) +
                          "', 'FORNECEDOR " + std::to_string(i) + "', 'Fantasia " + std::to_string(i) + "');\n");
        if (!form) startSignedIn();
        form->DBNavigator4->button(widgets::NavigatorButton::Refresh)->click();
        dm->setStoreBatchBound(c.bound);
        std::vector<int> committed;
        const int ticket = dm->DS_Forneced.subscribe([&](ds::DataEvent event, const std::string&) {
            if (event == ds::DataEvent::StateChanged && dm->Fornecedor.state() == ds::DataSetState::Edit)
                committed.push_back(committedFormatted());
        });
        run();
        dm->DS_Forneced.unsubscribe(ticket);

        EXPECT_EQ(committed, c.committedAsEachStoreBegins);
        EXPECT_EQ(committedFormatted(), 5);
        const auto shown = take();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, "Pronto");
    }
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
