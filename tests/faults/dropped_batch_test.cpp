// The database server goes away in the middle of "Formatar Nomes": the suppliers of the
// transactions already committed stay formatted, the rest is rolled back, and the user is told
// once, with the supplier being stored kept in editing.
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <cstdlib>
#include <memory>

#include "platform/dataset/client_data_set.h"
#include "platform/firebird/connection.h"
#include "platform/widgets/db_navigator.h"
#include "tests/faults/private_server.h"
#include "tests/faults/server_form.h"

using namespace quivanel;
using widgets::MessageKind;

namespace {

struct DroppedBatch : fixtures::ServerForm {
    static inline std::unique_ptr<fixtures::PrivateServer> privateServer;
    static void SetUpTestSuite() { privateServer = std::make_unique<fixtures::PrivateServer>(); }
    static void TearDownTestSuite() { privateServer.reset(); }

    void SetUp() override {
        privateServer->start();
        for (int i = 1; i <= 5; ++i)
            seedSuppliers("insert into FORNECED (CODIGO, NOME, NOMEFANTASIA) values ('000" + std::to_string(i) +
                          "', 'FORNECEDOR " + std::to_string(i) + "', 'Fantasia " + std::to_string(i) + "');\n");
        useServer(privateServer->address());
        startSignedIn();
    }

    void gfix(const std::string& arguments) {
        const fb::ConnectionSettings s = workstationSettings();
        const std::string command = "gfix " + arguments + " -user SYSDBA -password " + s.password + " " + s.database;
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    static std::string code(int i) {
        const std::string digits = std::to_string(i);
        return std::string(4 - digits.size(), '0') + digits;
    }
    std::string storedNome(int i) { return queryOne("select NOME from FORNECED where CODIGO = ?", {code(i)}); }
};

TEST_F(DroppedBatch, WhatWasCommittedStaysAndTheRestIsRolledBack) {
    dm->setStoreBatchBound({.stores = 2});
    // The fourth supplier has passed its checks and is about to be written; the third one is
    // written in the transaction that the fourth would have committed with it.
    int stores = 0;
    const int ticket = dm->DS_Forneced.subscribe([&](ds::DataEvent event, const std::string&) {
        if (event == ds::DataEvent::StateChanged && dm->Fornecedor.state() == ds::DataSetState::Browse && ++stores == 4)
            privateServer->stop();
    });
    form->BitBtn2->click();
    dm->DS_Forneced.unsubscribe(ticket);

    const auto shown = take();
    ASSERT_EQ(shown.size(), 1u) << "one message";
    EXPECT_EQ(shown[0].kind, MessageKind::ErrorReport);
    EXPECT_TRUE(shown[0].text.starts_with("A conex\xE3o com o banco de dados foi perdida.")) << shown[0].text;
    EXPECT_EQ(dm->Fornecedor.fieldByName("CODIGO").asString(), "0004");
    EXPECT_EQ(dm->Fornecedor.state(), ds::DataSetState::Edit);
    EXPECT_FALSE(form->PainelProgresso->isVisible());

    privateServer->start();
    const char* expected[] = {"Fornecedor 1", "Fornecedor 2", "FORNECEDOR 3", "FORNECEDOR 4", "FORNECEDOR 5"};
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(storedNome(i), expected[i - 1]) << i;

    // Cancelling re-reads: the cache no longer shows the third supplier as formatted.
    form->DBNavigator4->button(widgets::NavigatorButton::Cancel)->click();
    EXPECT_TRUE(take().empty());
    ASSERT_TRUE(dm->Fornecedor.locateKey(std::string("0003")));
    EXPECT_EQ(dm->Fornecedor.fieldByName("NOME").asString(), "FORNECEDOR 3");

    // The batch runs again to its end.
    form->BitBtn2->click();
    const auto again = take();
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].text, "Pronto");
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(storedNome(i), "Fornecedor " + std::to_string(i)) << i;
}

// The database shut down (gfix -shut) in the middle of the batch, just before a bounded commit:
// what that transaction held is taken back in the window too, so that running the batch again
// once the database is back formats every supplier still unformatted, and says "Pronto" only
// then; whether the user cancelled the supplier left in editing before or after the database came
// back (before, that cancel could not read the table again).
struct ShutDownBatch : DroppedBatch, ::testing::WithParamInterface<bool> {};

TEST_P(ShutDownBatch, RunAgainFormatsEverySupplier) {
    const bool cancelWhileShut = GetParam();
    fb::Connection other(workstationSettings());
    for (int i = 6; i <= 20; ++i)
        other.executeDirect("insert into FORNECED (CODIGO, NOME, NOMEFANTASIA) values (?, ?, ?)",
                            {code(i), "FORNECEDOR " + std::to_string(i), "Fantasia " + std::to_string(i)});
    other.close();
    dm->Fornecedor.refresh();
    dm->setStoreBatchBound({.stores = 4});
    // The 17th supplier begins its editing: the stores of the 13th to the 16th wait, written and
    // not committed, for its store to commit them.
    int edits = 0;
    const int ticket = dm->DS_Forneced.subscribe([&](ds::DataEvent event, const std::string&) {
        if (event == ds::DataEvent::StateChanged && dm->Fornecedor.state() == ds::DataSetState::Edit && ++edits == 17)
            gfix("-shut full -force 0");
    });
    form->BitBtn2->click();
    dm->DS_Forneced.unsubscribe(ticket);
    const auto shown = take();
    ASSERT_EQ(shown.size(), 1u) << "one message";
    EXPECT_EQ(shown[0].kind, MessageKind::ErrorReport);

    const auto cancel = [&] {
        if (dm->Fornecedor.editing()) form->DBNavigator4->button(widgets::NavigatorButton::Cancel)->click();
        take();
    };
    if (cancelWhileShut) cancel();
    gfix("-online");
    if (!cancelWhileShut) cancel();
    form->BitBtn2->click();
    const auto again = take();
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].text, "Pronto");
    for (int i = 1; i <= 20; ++i) EXPECT_EQ(storedNome(i), "Fornecedor " + std::to_string(i)) << i;
}

INSTANTIATE_TEST_SUITE_P(, ShutDownBatch, ::testing::Bool(), [](const auto& info) {
    return info.param ? "CancelledWhileShutDown" : "CancelledAfterOnline";
});

}  // namespace
