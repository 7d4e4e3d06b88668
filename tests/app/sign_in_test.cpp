/*
 * Exercises the sign-in panel of the supplier window against a test database, from typing a name
 * and password to the editing panel, a refusal or the end of the program. Each test that needs
 * rows inserts them with addUser() and addStation() before start(). Then attempt() fills both
 * edits and clicks the button, and the result is read from the visible panel, the focus and the
 * recorded messages. A closed window stands for the end of the program.
 */
#include "signin/password_codec.h"
#include "platform/firebird/statement.h"
#include "platform/firebird/transaction.h"
#include "tests/app/form_fixture.h"

#include <QLineEdit>
#include <QPushButton>

using namespace quivanel;
using quivanel::fixtures::FormFixture;
using widgets::MessageKind;

namespace {

struct SignIn : FormFixture {
    // A user as the suite's administration stores it: name and password encoded, the access mark
    // of this register in ACESSO's second character.
    void addUser(const std::string& name, const std::string& password, const std::string& acesso) {
        db.runSql("insert into USUARIOS (USUARIO, SENHA, ACESSO) values ('" + signin::PasswordCodec(name) + "', '" +
                  signin::PasswordCodec(password) + "', '" + acesso + "');\n");
    }
    // The first character is only a filler; the mark sits in the second, as the initial's code
    // plus kAccessOffset. A raw "SX" therefore serves as a mark that is refused.
    static std::string markFor(char initial) { return std::string("S") + static_cast<char>(initial + signin::kAccessOffset); }
    // The user name goes in as plain text here, while addUser() encodes it, and its case need not
    // match the user's. Passing an empty datbasnam gives a station row that names no work area.
    void addStation(const std::string& station, const std::string& user, const std::string& datbasnam = "AREA") {
        db.runSql("insert into ESTACOES (ESTACAO, DATBASNAM, USUARIO) values ('" + station + "', '" + datbasnam +
                  "', '" + user + "');\n");
    }

    // click() runs the connected handlers before it returns, so the outcome can be checked on the
    // next line.
    void attempt(const std::string& name, const std::string& password) {
        form->EditNome->setText(QString::fromLatin1(name.c_str()));
        form->EditSenhaU->setText(QString::fromLatin1(password.c_str()));
        form->BotOkSenha->click();
    }
    // Taking the messages also empties the record, so each call gives only those shown since the
    // last one. A test that needs the list twice must keep it.
    std::vector<std::string> texts() {
        std::vector<std::string> out;
        for (const auto& m : take()) out.push_back(m.text);
        return out;
    }
    // A child of a hidden window is not visible either, so this is also false once the form has
    // closed.
    bool signedIn() const { return form->PainelDeFormulas->isVisible() && !form->PainelLogin->isVisible(); }
};

}  // namespace

TEST_F(SignIn, AdmittedUserReachesTheEditingPanelWithUserAndStationInTheCaption) {
    addUser("ANA", "SOL", markFor('A'));
    addStation("123", "Ana");  // three characters, mixed case
    ASSERT_TRUE(start());
    attempt("ana", "sol");
    EXPECT_TRUE(signedIn());
    EXPECT_EQ(form->UsuarioAtual, "ANA");
    // Only the first two characters of the station are shown: "123" gives 12. The title is
    // compared as UTF-8, where \xC3\xA1 is one letter; the message texts further down hold single
    // Windows-1252 bytes.
    EXPECT_EQ(form->windowTitle().toStdString(), "  CAD. DE FORNECEDORES  -  Usu\xC3\xA1rio: \"ANA\"   Esta\xC3\xA7\xC3\xA3o: 12");
    EXPECT_EQ(form->EditNome->text(), QStringLiteral("ANA"));
    EXPECT_TRUE(form->EditSenhaU->text().isEmpty());
    EXPECT_EQ(focused(), form->BotSairFormulas);
    EXPECT_TRUE(take().empty());
}

TEST_F(SignIn, RefusedAttemptsSayWhyAndKeepWhatWasTyped) {
    addUser("ANA", "SOL", markFor('A'));
    addUser("BIA", "LUA", "SX");         // wrong mark
    addUser("CAIO", "MAR", "S");         // ACESSO too short
    addUser("ABCDEFGHIJKLMNO", "", markFor('A'));  // 15 characters, empty password
    ASSERT_TRUE(start());
    // focusName tells which edit must have the focus afterwards: the name for a missing or
    // unauthorised user, the password for a wrong one. The messages repeat the name as typed,
    // without upper-casing it.
    const struct { const char* name; const char* password; std::string message; bool focusName; } cases[] = {
        {"", "SOL", "N\xE3o foi informado o Nome do Usu\xE1rio.", true},
        {"ze", "x", "Usu\xE1rio ze n\xE3o autorizado", true},
        {" ana", "sol", "Usu\xE1rio  ana n\xE3o autorizado", true},  // spaces belong to the name
        {"ana", "lua", "Senha incorreta. Tente novamente.", false},
        {"ana", "sol ", "Senha incorreta. Tente novamente.", false},
        {"ana", "solsols", "Senha incorreta. Tente novamente.", false},  // 7 characters never match
        {"bia", "lua", "Usu\xE1rio bia n\xE3o autorizado", true},
        {"caio", "mar", "Usu\xE1rio caio n\xE3o autorizado", true},
        {"ABCDEFGHIJKLMNOP", "", "Usu\xE1rio ABCDEFGHIJKLMNOP n\xE3o autorizado", true},  // 16 never found
        {"abcdefghijklmno", "x", "Senha incorreta. Tente novamente.", false},  // empty only matches empty
    };
    // All ten attempts run in the same window, so a refusal must neither lock the panel nor leave
    // anything behind that changes the next answer.
    for (const auto& c : cases) {
        attempt(c.name, c.password);
        EXPECT_EQ(texts(), std::vector<std::string>{c.message}) << c.name << "/" << c.password;
        EXPECT_FALSE(signedIn());
        EXPECT_EQ(focused(), c.focusName ? static_cast<QWidget*>(form->EditNome) : form->EditSenhaU) << c.name;
        EXPECT_EQ(form->EditSenhaU->text(), QString::fromLatin1(c.password));
    }
    // The users' data set must not stay open after a refusal.
    EXPECT_FALSE(dm->Usuarios.active());
}

TEST_F(SignIn, EmptyPasswordMatchesAnEmptyStoredOne) {
    addUser("ABCDEFGHIJKLMNO", "", markFor('A'));
    addStation("01", "abcdefghijklmno");
    ASSERT_TRUE(start());
    attempt("abcdefghijklmno", "");
    EXPECT_TRUE(signedIn());
}

TEST_F(SignIn, EnterInTheNameMovesToThePasswordAndEnterThereSignsIn) {
    addUser("ANA", "SOL", markFor('A'));
    addStation("01", "ANA");
    ASSERT_TRUE(start());
    // The text is set without a click, so only the Enter key can move the sign-in on.
    form->EditNome->setText("ana");
    fixtures::pressKey(form->EditNome, Qt::Key_Return);
    EXPECT_EQ(focused(), form->EditSenhaU);
    EXPECT_EQ(form->EditNome->text(), QStringLiteral("ANA"));  // upper-cased on leaving
    EXPECT_FALSE(signedIn());
    fixtures::typeText(form->EditSenhaU, "sol");
    fixtures::pressKey(form->EditSenhaU, Qt::Key_Return);
    EXPECT_TRUE(signedIn());
}

TEST_F(SignIn, CancelaEndsTheProgram) {
    ASSERT_TRUE(start());
    form->BotCancSenha->click();
    EXPECT_FALSE(form->isVisible());
}

TEST_F(SignIn, UserWithoutWorkstationIsToldTwiceAndTheProgramEnds) {
    addUser("ANA", "SOL", markFor('A'));
    ASSERT_TRUE(start());
    attempt("ana", "sol");
    // Kept in a variable because the messages can be taken only once and both are compared.
    const auto shown = texts();
    ASSERT_EQ(shown.size(), 2u);
    // The literal is broken after \xED and \xE9 because a hex escape swallows any hex digits that
    // follow: in \xEDda the d and the a would join the number.
    EXPECT_EQ(shown[0],
              "N\xE3o foi poss\xEDvel selecionar uma \xE1rea de trabalho para o usu\xE1rio \"ANA\". \r\rCausas "
              "prov\xE1veis: \r\r  1) Na tabela \"Estacoes.db\" n\xE3o foi inclu\xED" "da uma esta\xE7\xE3o para o "
              "usu\xE1rio \"ANA\".\r     Obs: Criar tamb\xE9m a \xE1rea de trabalho f\xEDsica (pasta "
              "C:\\Quivanel\\InterfacXX) para este usu\xE1rio.\r  --> Favor contactar o suporte t\xE9" "cnico da ZET "
              "SISTEMAS <--");
    EXPECT_EQ(shown[1], "N\xE3o foi identificada uma \xE1rea de trabalho para o usu\xE1ro ANA");
    EXPECT_FALSE(form->isVisible());
}

TEST_F(SignIn, WorkstationWithoutDataBaseNameEndsWithTheSecondMessageOnly) {
    addUser("ANA", "SOL", markFor('A'));
    // The station row exists, so the first of the two messages does not appear; its empty
    // DATBASNAM still ends the program.
    addStation("07", "ana", "");
    ASSERT_TRUE(start());
    attempt("ana", "sol");
    EXPECT_EQ(texts(), std::vector<std::string>{"N\xE3o foi identificada uma \xE1rea de trabalho para o usu\xE1ro ANA"});
    EXPECT_FALSE(form->isVisible());
}

TEST_F(SignIn, NothingIsWrittenToUsersOrWorkstations) {
    addUser("ANA", "SOL", markFor('A'));
    addStation("01", "ANA");
    ASSERT_TRUE(start());
    attempt("ana", "sol");
    ASSERT_TRUE(signedIn());
    // The window is closed first, so the query also sees anything that ending the program would
    // have written.
    form->close();
    fb::Connection c(db.embeddedSettings());
    fb::Transaction t = c.startTransaction();
    fb::Statement s(t, "select EMUSO, ATCAIXA from ESTACOES");
    s.execute();
    ASSERT_TRUE(s.fetch());
    // addStation() sets neither column, so a value here would come from the program.
    EXPECT_TRUE(s.isNull(0));
    EXPECT_TRUE(s.isNull(1));
}
