// Another workstation changes or deletes the supplier the window is editing and commits before
// the window stores it: the store is refused with one message saying which, what was typed stays,
// and cancelling shows the supplier as the other workstation left it.
#include <QToolButton>

#include "platform/dataset/client_data_set.h"
#include "platform/firebird/connection.h"
#include "platform/widgets/db_edit.h"
#include "platform/widgets/db_navigator.h"
#include "tests/faults/server_form.h"

using namespace quivanel;

namespace {

// Each test starts with Campinas typed over Santos and not yet stored, so the other workstation's
// statement lands between the window's read and its store.
struct ChangedMeanwhile : fixtures::ServerForm {
    void SetUp() override {
        seedSuppliers(
            "insert into FORNECED (CODIGO, NOME, NOMEFANTASIA, CIDADE) values ('0001', 'Alfa Ltda', 'Alfa', "
            "'Santos');\n");
        useServer(fixtures::LoopbackServer::get());
        startSignedIn();
        form->DBEdit6->setFocus();
        form->DBEdit6->selectAll();
        fixtures::typeText(form->DBEdit6, "Campinas");
    }
    // The temporary connection is destroyed when this statement ends, before the test clicks Post.
    void otherWorkstation(const std::string& sql) { fb::Connection(workstationSettings()).executeDirect(sql); }
    void click(widgets::NavigatorButton button) { form->DBNavigator4->button(button)->click(); }

    // A failed size check leaves only this helper, before shown[0] is read; the calling test still
    // goes on to its cancel.
    void expectRefusedWith(const std::string& start) {
        click(widgets::NavigatorButton::Post);
        const auto shown = take();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].kind, widgets::MessageKind::ErrorReport);
        EXPECT_TRUE(shown[0].text.starts_with(start)) << shown[0].text;
        EXPECT_EQ(dm->Fornecedor.state(), ds::DataSetState::Edit);
        EXPECT_EQ(form->DBEdit6->text(), QStringLiteral("Campinas"));
    }
};

TEST_F(ChangedMeanwhile, SameColumnIsRefusedAndCancellingShowsTheOtherVersion) {
    otherWorkstation("update FORNECED set CIDADE = 'Sorocaba' where CODIGO = '0001'");
    expectRefusedWith("O registro foi alterado por outro usu\xE1rio");
    EXPECT_EQ(queryOne("select CIDADE from FORNECED where CODIGO = '0001'"), "Sorocaba");
    click(widgets::NavigatorButton::Cancel);
    EXPECT_TRUE(take().empty());
    // The window had read Santos and held Campinas; Sorocaba can only come from reading the row
    // again, not from restoring cached values.
    EXPECT_EQ(form->DBEdit6->text(), QStringLiteral("Sorocaba"));
}

TEST_F(ChangedMeanwhile, DeletedSupplierIsSaidToBeDeleted) {
    otherWorkstation("delete from FORNECED where CODIGO = '0001'");
    // The literal is split after \xED because a hex escape takes in every hex digit that follows,
    // and the d is one.
    expectRefusedWith("O fornecedor foi exclu\xED""do por outra esta\xE7\xE3o");
    click(widgets::NavigatorButton::Cancel);
    EXPECT_TRUE(dm->Fornecedor.isEmpty());
    // The refused store did not put the deleted row back.
    EXPECT_EQ(queryOne("select CODIGO from FORNECED"), "<none>");
}

}  // namespace
