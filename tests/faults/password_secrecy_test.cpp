// The database account's password is refused by the server: the report says why and what to do,
// and the password appears nowhere, neither in the report nor in what the program logs.
#include <QFrame>
#include <mutex>

#include "platform/text/casing.h"
#include "tests/faults/server_form.h"

using namespace quivanel;

namespace {

// Everything Qt's logging receives while the test runs.
std::mutex logged;
std::string qtLog;
void keep(QtMsgType, const QMessageLogContext&, const QString& message) {
    const std::lock_guard lock(logged);
    qtLog += message.toStdString() + "\n";
}

struct PasswordSecrecy : fixtures::ServerForm {
    QtMessageHandler previous = qInstallMessageHandler(keep);
    ~PasswordSecrecy() override { qInstallMessageHandler(previous); }
};

TEST_F(PasswordSecrecy, RefusedConnectionIsReportedWithoutThePassword) {
    const std::string secret = "Segredo-7Qx2";
    useServer(fixtures::LoopbackServer::get());
    accountPassword = secret;
    ASSERT_TRUE(start());

    const auto shown = take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, widgets::MessageKind::ErrorReport);
    EXPECT_EQ(shown[0].text, "O banco de dados recusou o usu\xE1rio ou a senha da conex\xE3o.");
    EXPECT_FALSE(shown[0].details.empty()) << "the server's own text, for support";
    EXPECT_FALSE(form->PainelLogin->isVisible());
    for (const std::string& spelling : {secret, text::upperAscii(secret), text::lowerAscii(secret)}) {
        EXPECT_EQ(shown[0].text.find(spelling), std::string::npos);
        EXPECT_EQ(shown[0].details.find(spelling), std::string::npos);
        EXPECT_EQ(qtLog.find(spelling), std::string::npos);
    }
}

}  // namespace
