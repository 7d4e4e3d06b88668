// Leaving while the server is gone: the store fails, the user is told why and asked; No keeps the
// window with the edit, and leaving once the server is back stores it.
#include "platform/dataset/client_data_set.h"
#include "platform/widgets/db_edit.h"
#include "tests/faults/private_server.h"
#include "tests/faults/server_form.h"

#include <QPushButton>

using namespace quivanel;
using widgets::MessageKind;

namespace {

struct LeavingWithTheServerGone : fixtures::ServerForm {
    fixtures::PrivateServer privateServer;
};

TEST_F(LeavingWithTheServerGone, TheFailedStoreIsReportedAndNoKeepsTheEditUntilTheServerIsBack) {
    seedSuppliers("insert into FORNECED (CODIGO, NOME, NOMEFANTASIA) values ('0001', 'Alfa Comercial Ltda', 'Alfa');\n");
    useServer(privateServer.address());
    startSignedIn();
    form->DBEdit1->setFocus();
    form->DBEdit1->selectAll();
    fixtures::typeText(form->DBEdit1, "Beta");

    privateServer.stop();
    form->BotSairFormulas->click();
    const auto shown = take();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].kind, MessageKind::ErrorReport);
    EXPECT_TRUE(shown[0].text.starts_with("A conex\xE3o com o banco de dados foi perdida.")) << shown[0].text;
    EXPECT_EQ(shown[1].kind, MessageKind::Question);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(dm->Fornecedor.state(), ds::DataSetState::Edit);
    EXPECT_EQ(form->DBEdit1->text(), QStringLiteral("Beta"));

    privateServer.start();
    form->BotSairFormulas->click();
    EXPECT_TRUE(take().empty());
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(queryOne("select NOMEFANTASIA from FORNECED where CODIGO = '0001'"), "Beta");
}

}  // namespace
