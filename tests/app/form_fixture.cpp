/*
 * Starts the supplier window over a test database and takes it down again. start() writes the two
 * configuration files, creates the window, then the data module, and binds them; startSignedIn()
 * adds an account and signs in through the window's own edits. Messages go to a recorder, which
 * take() empties, and stored() looks at the database from outside the program.
 */
#include "tests/app/form_fixture.h"

#include "platform/firebird/statement.h"
#include "platform/firebird/transaction.h"
#include "platform/text/cp1252.h"
#include "platform/widgets/beep.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <filesystem>
#include <fstream>

namespace quivanel::fixtures {
void typeText(QWidget* widget, const std::string& cp1252) { typeText(*widget, text::fromCp1252(cp1252)); }

void pressKey(QWidget* widget, Qt::Key key) { QTest::keyClick(widget, key); }

std::string iniLine(const std::string& label, const std::string& value) {
    std::string line = label;
    // The colon is the 48th character. "IP DO SERVIDOR CENTRAL" has 22, so it gets 25 dots; a
    // label over 47 would be cut.
    line.resize(47, '.');
    return line + ": " + value;
}

FormFixture::FormFixture() {
    app.setMessageService(&messages);
    widgets::setBeepHandler([] {});
}

FormFixture::~FormFixture() {
    // The window goes before the data module it is bound to.
    if (form) form->close();
    form.reset();
    dm.reset();
    // The application outlives each fixture, so it must not keep a pointer to this one's recorder.
    app.setMessageService(nullptr);
    widgets::setBeepHandler({});
}

bool FormFixture::start(bool withIni) {
    const std::string folder = db.folder().string() + "/";
    if (withIni) {
        std::ofstream ini(folder + "QUIVANEL.INI", std::ios::binary);
        ini << iniLine("IP DO SERVIDOR CENTRAL", "") << "\r\n" << iniLine("COR DE FUNDO DAS TELAS", "15787740") << "\r\n";
        for (const auto& line : iniLines) ini << line << "\r\n";
    }
    {
        std::ofstream account(folder + "CONEXAO.INI");
        account << "USUARIO=" << accountUser << "\nSENHA=" << accountPassword << "\nBANCO=" << db.file().string()
                << "\n";
    }
    std::filesystem::permissions(folder + "CONEXAO.INI",
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    suiteConfig = {};  // a fresh start-up
    form = std::make_unique<app::TFormFormulas>(messages, suiteConfig);
    // Here the window exists but dm is still empty, so a test must not use dm after false.
    if (!form->FormCreate(folder)) return false;
    dm.emplace(suiteConfig, form->windowLink());
    // Set before DataModuleCreate, so the start-up's own database work already runs with the gate
    // in place.
    dm->SQLConnection1.setGate(&gate);
    dm->DataModuleCreate(folder);
    form->bindData(*dm);
    showActive(*form);
    return true;
}

void FormFixture::startSignedIn() {
    db.runSql(
        "insert into USUARIOS (USUARIO, SENHA, ACESSO) values ('KNJNDNDD', 'NCMMMCLM', 'SKSSSSSSSS');\n"
        "insert into ESTACOES (ESTACAO, DATBASNAM, USUARIO) values ('01', 'DEMO', 'demo');\n");
    ASSERT_TRUE(start());
    form->EditNome->setText("demo");
    form->EditSenhaU->setText("1234");
    pressKey(form->EditSenhaU, Qt::Key_Return);
    ASSERT_TRUE(form->PainelDeFormulas->isVisible()) << "sign-in failed";
    // Drops the start-up's messages, so a test counts only its own.
    take();
}

std::string FormFixture::stored(const std::string& code, const std::string& column) {
    // A connection of its own sees only committed data, never what the program has pending.
    fb::Connection reader(db.embeddedSettings());
    fb::Transaction t = reader.startTransaction();
    fb::Statement s(t, "select " + column + " from FORNECED where CODIGO = ?");
    s.execute({code});
    if (!s.fetch()) return "<none>";
    if (s.isNull(0)) return "<null>";
    const fb::Value v = s.value(0);
    if (auto text = std::get_if<std::string>(&v)) return *text;
    if (auto n = std::get_if<std::int64_t>(&v)) return std::to_string(*n);
    return "?";
}

std::vector<widgets::RecordedMessage> FormFixture::take() { return std::exchange(messages.recorded, {}); }

QWidget* FormFixture::focused() const { return QApplication::focusWidget(); }

}  // namespace quivanel::fixtures
