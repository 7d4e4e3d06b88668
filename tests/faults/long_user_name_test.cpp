// A database user name longer than Firebird 3 accepts makes the 3.0.11 server abort at the attach,
// and with it every workstation's attachment. The program refuses such a CONEXAO.INI before it
// attaches, and its client layer sends no such name; a private server stands in for the
// pharmacy's, so that a failure here takes down no other test's server.
#include "data/connection_account.h"
#include "platform/firebird/connection.h"
#include "platform/firebird/error.h"
#include "tests/faults/private_server.h"
#include "tests/faults/server_form.h"

#include <memory>

using namespace quivanel;

namespace {

struct LongUserName : fixtures::ServerForm {
    static inline std::unique_ptr<fixtures::PrivateServer> privateServer;
    static void SetUpTestSuite() { privateServer = std::make_unique<fixtures::PrivateServer>(); }
    static void TearDownTestSuite() { privateServer.reset(); }
};

TEST_F(LongUserName, IsRefusedBeforeAttachingAndTheServerStillAnswers) {
    useServer(privateServer->address());
    const std::string longName(32, 'U');
    accountUser = longName;
    accountPassword = "qualquer";
    try {
        start();
        ADD_FAILURE() << "the start-up went on";
    } catch (const data::AccountFileError& e) {
        const std::string text = e.what();
        EXPECT_NE(text.find("USUARIO= do arquivo " + db.folder().string() + "/CONEXAO.INI tem 32 caracteres"),
                  std::string::npos) << text;
        EXPECT_NE(text.find("no m\xE1ximo 31"), std::string::npos) << text;
    }

    fb::ConnectionSettings settings = workstationSettings();
    settings.userName = longName;
    fb::Connection refused(settings);
    EXPECT_THROW(refused.open(), fb::Error);
    settings.userName = "SYSDBA";
    settings.roleName = std::string(32, 'R');
    fb::Connection refusedRole(settings);
    EXPECT_THROW(refusedRole.open(), fb::Error);

    EXPECT_EQ(queryOne("select count(*) from FORNECED"), "0") << "the private server stopped answering";
}

}  // namespace
