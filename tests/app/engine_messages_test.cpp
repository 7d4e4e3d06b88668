// What the window tells when the database's own conditions stop it: the database file not where
// BANCO= says, another program holding the embedded database, the database's disk full.
#include "platform/dataset/client_data_set.h"
#include "platform/firebird/connection.h"
#include "platform/firebird/error.h"
#include "platform/widgets/db_edit.h"
#include "platform/widgets/db_navigator.h"
#include "tests/app/form_fixture.h"
#include "tests/support/engine_conditions.h"

#include <QApplication>
#include <QToolButton>

#include <filesystem>

using namespace quivanel;
using widgets::MessageKind;
namespace fs = std::filesystem;

namespace {

struct EngineMessages : fixtures::FormFixture {
    // The start-up reports once, pointing at BANCO= with the path the server did not find.
    void expectBancoPointedAt() {
        ASSERT_TRUE(start());
        EXPECT_FALSE(form->PainelLogin->isVisible());
        const auto shown = take();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].kind, MessageKind::ErrorReport);
        EXPECT_TRUE(shown[0].text.starts_with("O servidor do banco de dados n\xE3o encontrou o arquivo do banco de "
                                              "dados \"" + db.file().string() + "\", ou nesse caminho h\xE1 uma "
                                              "pasta. Verifique com o suporte o caminho em BANCO= no CONEXAO.INI"))
            << shown[0].text;
    }
};

TEST_F(EngineMessages, ADatabaseFileMissingPointsAtBancoAndThePath) {
    fs::remove(db.file());
    expectBancoPointedAt();
}

TEST_F(EngineMessages, AFolderWhereTheDatabaseFileShouldBePointsAtBancoAndThePath) {
    fs::remove(db.file());
    fs::create_directory(db.file());
    expectBancoPointedAt();
}

// A second copy of the program, or the demo, on the same embedded database: one sentence, and the
// program ends instead of leaving an empty window.
TEST_F(EngineMessages, AnEmbeddedDatabaseAnotherProgramHoldsEndsTheProgramSayingHowToShareIt) {
    fixtures::OtherProgram other(db.file());
    ASSERT_TRUE(other.holding()) << "isql did not open the database";
    ASSERT_TRUE(start());
    QApplication::processEvents();
    const auto shown = take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, MessageKind::ErrorReport);
    EXPECT_TRUE(shown[0].text.starts_with(
        "Outro programa deste computador j\xE1 abriu o banco de dados, que sem o servidor do banco de dados s\xF3 pode "
        "ser aberto por um programa de cada vez: para compartilh\xE1-lo, pe\xE7" "a ao suporte que instale o servidor "
        "Firebird neste computador e informe localhost em \"IP DO SERVIDOR CENTRAL\" no QUIVANEL.INI."))
        << shown[0].text;
    EXPECT_FALSE(form->isVisible()) << "the window stayed after a start-up that cannot go on";
}

// The disk filled by another workstation's rows: the store is refused with one sentence saying
// so, and the record stays in editing with what was typed.
TEST_F(EngineMessages, AStoreOnAFullDiskSaysSoAndKeepsTheEdit) {
    fixtures::SmallDisk disk(db.folder());
    if (!disk.mounted()) GTEST_SKIP() << "this machine lets the test mount no tmpfs (it needs root)";
    seedSuppliers("insert into FORNECED (CODIGO, NOME, NOMEFANTASIA) values ('0001', 'Alfa Comercial', 'Alfa');\n");
    startSignedIn();
    {
        fb::Connection other(db.embeddedSettings());
        other.executeDirect("create table ENCHE (X varchar(8000))");
        try {
            for (int i = 0; i < 20; ++i)
                other.executeDirect("insert into ENCHE select rpad('', 8000, uuid_to_char(gen_uuid())) from rdb$types");
            FAIL() << "the small disk did not fill";
        } catch (const fb::Error& e) {
            ASSERT_EQ(e.kind(), fb::ErrorKind::DiskFull) << e.what();
        }
    }
    form->EditFormula->setFocus();
    form->EditFormula->selectAll();
    fixtures::typeText(form->EditFormula, "Alfa Distribuidora");
    form->DBNavigator4->button(widgets::NavigatorButton::Post)->click();
    const auto shown = take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, MessageKind::ErrorReport);
    EXPECT_TRUE(shown[0].text.starts_with(
        "O disco do servidor do banco de dados est\xE1 cheio: o arquivo do banco de dados n\xE3o p\xF4" "de crescer e "
        "nada foi gravado. Se havia um registro em edi\xE7\xE3o, ele foi mantido; pe\xE7" "a ao suporte que libere "
        "espa\xE7o nesse disco e grave novamente."))
        << shown[0].text;
    EXPECT_EQ(dm->Fornecedor.state(), ds::DataSetState::Edit);
    EXPECT_EQ(form->EditFormula->text(), QStringLiteral("Alfa Distribuidora"));
}

}  // namespace
