// The database account's password is refused by the server: the report says why and what to do,
// and the password appears nowhere, neither in the report nor in what the program logs.
#include <QFrame>
#include <QLineEdit>
#include <QLoggingCategory>
#include <mutex>

#include "platform/text/casing.h"
#include "platform/trace/trace.h"
#include "platform/widgets/db_edit.h"
#include "platform/widgets/trace_categories.h"
#include "signin/password_codec.h"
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

// The whole trace switched on while a user signs in and stores a supplier whose trade name is
// carried into the other tables: every layer writes, and neither the database account's password
// nor the typed one (nor its stored code) reaches any line.
TEST_F(PasswordSecrecy, TraceOfSigningInAndStoringHoldsNeitherPassword) {
    const std::string typed = "k9w3zq";
    useServer(fixtures::LoopbackServer::get());
    const std::string accountSecret = accountPassword;
    seedSuppliers("insert into USUARIOS (USUARIO, SENHA, ACESSO) values ('" + signin::PasswordCodec("SUPORTE") + "', '" +
                  signin::PasswordCodec(text::upperAscii(typed)) + "', 'SZ');\n"
                  "insert into ESTACOES (ESTACAO, DATBASNAM, USUARIO) values ('01', 'DEMO', 'suporte');\n"
                  "insert into FORNECED (CODIGO, NOME, NOMEFANTASIA) values ('0001', 'Alfa Ltda', 'Alfa');\n"
                  "insert into NFISCAL (NUMERO, FORNECEDOR) values (1, 'Alfa');\n");
    QLoggingCategory::setFilterRules("quivanel.*=true");
    widgets::installTrace();
    struct Quiet {
        ~Quiet() {
            trace::install(nullptr);
            QLoggingCategory::setFilterRules({});
        }
    } quietAfterwards;

    ASSERT_TRUE(start());
    form->EditNome->setText("suporte");
    form->EditSenhaU->setText(QString::fromStdString(typed));
    fixtures::pressKey(form->EditSenhaU, Qt::Key_Return);
    ASSERT_TRUE(form->PainelDeFormulas->isVisible()) << "sign-in failed";
    form->DBEdit1->setFocus();
    form->DBEdit1->selectAll();
    fixtures::typeText(form->DBEdit1, "Beta");
    dm->Fornecedor.post();
    EXPECT_EQ(supplierNamesOf("NFISCAL"), "Beta");
    form->close();

    const std::lock_guard lock(logged);
    for (const char* expected :
         {"attach \"", "committed", "row in", "rows changed in", "read FORNECED", "apply to FORNECED",
          "re-read FORNECED, only the rows written since", "store of supplier 0001 committed", "user SUPORTE admitted"})
        EXPECT_NE(qtLog.find(expected), std::string::npos) << expected << " is not in the trace:\n" << qtLog;
    for (const std::string& secret : {accountSecret, typed, text::upperAscii(typed),
                                      signin::PasswordCodec(text::upperAscii(typed))})
        for (const std::string& spelling : {secret, text::upperAscii(secret), text::lowerAscii(secret)})
            EXPECT_EQ(qtLog.find(spelling), std::string::npos) << spelling;
}

}  // namespace
