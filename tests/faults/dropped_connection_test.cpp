// The database server goes away while a supplier is being edited, and comes back: whichever
// statement of the store meets the lost connection, the user is told so once, nothing typed is
// lost, and the same store completes afterwards.
#include <QLabel>
#include <QToolButton>
#include <functional>
#include <memory>

#include "platform/dataset/client_data_set.h"
#include "platform/widgets/db_edit.h"
#include "platform/widgets/db_navigator.h"
#include "tests/faults/private_server.h"
#include "tests/faults/server_form.h"

using namespace quivanel;
using widgets::MessageKind;

namespace {

constexpr const char* kConnectionLost = "A conex\xE3o com o banco de dados foi perdida.";
constexpr const char* kTables[] = {"NFISCAL", "COMPRAS", "ESTLOTE", "MOVEST", "COMPEDID"};

// Runs `action` once, the first time `watched` is shown.
class OnFirstShow : public QObject {
public:
    OnFirstShow(QWidget* watched, std::function<void()> action) : action_(std::move(action)) {
        watched->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Show && action_) std::exchange(action_, nullptr)();
        return false;
    }

private:
    std::function<void()> action_;
};

struct DroppedConnection : fixtures::ServerForm {
    // One server for the suite, started again by each test that stops it.
    static inline std::unique_ptr<fixtures::PrivateServer> privateServer;
    static void SetUpTestSuite() { privateServer = std::make_unique<fixtures::PrivateServer>(); }
    static void TearDownTestSuite() { privateServer.reset(); }

    // Alfa, recorded by its trade name in each of the five tables; the window signed in on the
    // private server with Alfa's trade name being changed to Beta.
    void SetUp() override {
        privateServer->start();
        std::string sql =
            "insert into FORNECED (CODIGO, NOME, NOMEFANTASIA) values ('0001', 'Alfa Comercial Ltda', 'Alfa');\n"
            "insert into NFISCAL (NUMERO, FORNECEDOR) values (1, 'Alfa');\n"
            "insert into COMPRAS (CODIGO, FORNECEDOR) values (1, 'ALFA');\n"
            "insert into ESTLOTE (COMPONENTE, LOTE, FORNECEDOR, LOCAL_ESTOQUE) values ('C1', 'L1', 'Alfa', 'A');\n"
            "insert into MOVEST (CODIGO, FORNECEDOR) values (1, 'alfa');\n"
            "insert into COMPEDID (PEDIDO, ITEM, FORNECEDOR) values (1, 1, 'Alfa');\n";
        seedSuppliers(sql);
        useServer(privateServer->address());
        startSignedIn();
        form->DBEdit1->setFocus();
        form->DBEdit1->selectAll();
        fixtures::typeText(form->DBEdit1, "Beta");
        ASSERT_EQ(dm->Fornecedor.state(), ds::DataSetState::Edit);
    }

    void store() { form->DBNavigator4->button(widgets::NavigatorButton::Post)->click(); }

    // The one message of a store that met the lost connection, and what it leaves.
    void expectTheEditKeptWithTheConnectionMessage() {
        const auto shown = take();
        ASSERT_EQ(shown.size(), 1u) << "one message, not one for each table";
        EXPECT_EQ(shown[0].kind, MessageKind::ErrorReport);
        EXPECT_TRUE(shown[0].text.starts_with(kConnectionLost)) << shown[0].text;
        EXPECT_EQ(shown[0].details.find(server.password), std::string::npos);
        EXPECT_EQ(dm->Fornecedor.state(), ds::DataSetState::Edit);
        EXPECT_FALSE(dm->Fornecedor.hasPendingChanges());
        EXPECT_EQ(form->DBEdit1->text(), QStringLiteral("Beta"));
        EXPECT_EQ(form->EditFormula->text(), QStringLiteral("Alfa Comercial Ltda"));
        EXPECT_FALSE(form->PainelAguarde->isVisible());
    }

    void expectBetaEverywhere() {
        EXPECT_TRUE(take().empty());
        EXPECT_EQ(dm->Fornecedor.state(), ds::DataSetState::Browse);
        EXPECT_EQ(queryOne("select NOMEFANTASIA from FORNECED where CODIGO = '0001'"), "Beta");
        for (const char* table : kTables) EXPECT_EQ(supplierNamesOf(table), "Beta") << table;
        EXPECT_EQ(form->Remembered.nomeFantasiaAnterior, "Beta");
    }
};

TEST_F(DroppedConnection, ServerDownWhenStoringKeepsTheEditAndTheSameStoreCompletesAfterTheRestart) {
    privateServer->stop();
    store();
    expectTheEditKeptWithTheConnectionMessage();

    // Still down: the next use tries to attach again and says the server cannot be reached.
    store();
    auto shown = take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "N\xE3o foi poss\xEDvel conectar ao servidor do banco de dados.");
    EXPECT_EQ(dm->Fornecedor.state(), ds::DataSetState::Edit);

    privateServer->start();
    store();
    expectBetaEverywhere();
}

TEST_F(DroppedConnection, ServerGoneDuringTheNamePropagationEndsThePassWithTheConnectionMessage) {
    OnFirstShow stopWhenTheNoticeShows(form->PainelAguarde, [] { privateServer->stop(); });
    store();
    expectTheEditKeptWithTheConnectionMessage();
    EXPECT_EQ(form->Remembered.nomeFantasiaAnterior, "Alfa") << "the old name is still to be carried over";

    privateServer->start();
    store();
    expectBetaEverywhere();
}

// The record has passed its checks and carried its name over; writing it is what fails.
TEST_F(DroppedConnection, ServerGoneBeforeTheSupplierIsWrittenGivesTheRecordBack) {
    bool stopped = false;
    dm->DS_Forneced.subscribe([&](ds::DataEvent event, const std::string&) {
        if (event == ds::DataEvent::StateChanged && dm->Fornecedor.state() == ds::DataSetState::Browse && !stopped) {
            stopped = true;
            privateServer->stop();
        }
    });
    store();
    ASSERT_TRUE(stopped);
    expectTheEditKeptWithTheConnectionMessage();

    EXPECT_EQ(form->Remembered.nomeFantasiaAnterior, "Alfa");

    privateServer->start();
    // The names carried over went with the store's transaction; storing again does the whole pass.
    EXPECT_EQ(supplierNamesOf("NFISCAL"), "Alfa");
    EXPECT_EQ(supplierNamesOf("COMPRAS"), "ALFA");
    EXPECT_EQ(supplierNamesOf("ESTLOTE"), "Alfa");
    EXPECT_EQ(supplierNamesOf("MOVEST"), "alfa");
    EXPECT_EQ(supplierNamesOf("COMPEDID"), "Alfa");
    EXPECT_EQ(queryOne("select NOMEFANTASIA from FORNECED where CODIGO = '0001'"), "Alfa");
    store();
    expectBetaEverywhere();
}

// The first Incluir after the server went away cannot give the new supplier its code: the insert
// is withdrawn with one message, and once the server is back the next Incluir gets its code.
TEST_F(DroppedConnection, InsertWhileTheServerIsGoneIsWithdrawnAndTheNextOneGetsItsCode) {
    form->DBNavigator4->button(widgets::NavigatorButton::Cancel)->click();
    privateServer->stop();
    for (int attempt = 0; attempt < 2; ++attempt) {  // lost, then not reachable
        form->DBNavigator4->button(widgets::NavigatorButton::Insert)->click();
        const auto shown = take();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].kind, MessageKind::ErrorReport);
        EXPECT_TRUE(shown[0].text.starts_with("N\xE3o foi poss\xEDvel dar um c\xF3""digo ao novo fornecedor, e a "
                                              "inclus\xE3o foi desfeita: o servidor do banco de dados n\xE3o "
                                              "respondeu."))
            << shown[0].text;
        EXPECT_EQ(dm->Fornecedor.state(), ds::DataSetState::Browse);
        EXPECT_EQ(dm->Fornecedor.recordCount(), 1u);
    }

    privateServer->start();
    form->DBNavigator4->button(widgets::NavigatorButton::Insert)->click();
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(dm->Fornecedor.state(), ds::DataSetState::Insert);
    EXPECT_EQ(dm->Fornecedor.fieldByName("CODIGO").asString(), "0002");
}

}  // namespace
