// Leaving the window by any road stores the record being edited; when that store is refused the
// user chooses between keeping the window and discarding the edit. A termination signal leaves
// the same way, without waiting on the user, and keeps what could not be stored in a file.
#include "app/recovery_file.h"
#include "app/termination_signals.h"
#include "platform/dataset/client_data_set.h"
#include "platform/widgets/db_edit.h"
#include "platform/widgets/db_navigator.h"
#include "platform/widgets/error_log.h"
#include "tests/app/form_fixture.h"

#include <QEventLoop>
#include <QPushButton>
#include <QToolButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <fstream>
#include <functional>
#include <sstream>

using namespace quivanel;
using quivanel::fixtures::FormFixture;
using widgets::MessageKind;
namespace fs = std::filesystem;

namespace {

constexpr const char* kQuestion = "As altera\xE7\xF5" "es do fornecedor n\xE3o foram gravadas. Sair e descart\xE1-las?";

// The program's log folder, and with it the recovery file's, is this test run's own.
const QTemporaryDir& appData() {
    static QTemporaryDir dir;
    static const bool placed = qputenv("XDG_DATA_HOME", dir.path().toLocal8Bit());
    (void)placed;
    return dir;
}

std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Leaving : FormFixture {
    void SetUp() override {
        appData();
        seedSuppliers(
            "insert into FORNECED (CODIGO, NOME, NOMEFANTASIA) values ('0001', 'Alfa Comercial Ltda', 'Alfa');\n"
            "insert into FORNECED (CODIGO, NOME, NOMEFANTASIA) values ('0002', 'Beta Comercial Ltda', 'Beta');\n");
        startSignedIn();
    }
    void TearDown() override { std::filesystem::remove(recoveryFile()); }

    fs::path recoveryFile() const { return widgets::errorLog().file().parent_path() / app::kRecoveryFileName; }

    // A new trade name typed and the corporate name cleared: the validation refuses the store.
    void typeARefusedEdit() {
        form->DBEdit1->setFocus();
        form->DBEdit1->selectAll();
        fixtures::typeText(form->DBEdit1, "Alfa Nova");
        form->EditFormula->setFocus();
        form->EditFormula->selectAll();
        fixtures::pressKey(form->EditFormula, Qt::Key_Delete);
        ASSERT_EQ(dm->Fornecedor.state(), ds::DataSetState::Edit);
    }

    void expectTheEditStillTyped() {
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(dm->Fornecedor.state(), ds::DataSetState::Edit);
        EXPECT_EQ(form->DBEdit1->text(), QStringLiteral("Alfa Nova"));
        EXPECT_TRUE(form->EditFormula->text().isEmpty());
        EXPECT_EQ(stored("0001", "NOMEFANTASIA"), "Alfa");
    }
};

TEST_F(Leaving, ARefusedStoreAsksAfterTheValidationAndNoKeepsTheWindowOnEveryRoad) {
    typeARefusedEdit();
    const std::pair<const char*, std::function<void()>> roads[] = {
        {"Sair", [&] { form->BotSairFormulas->click(); }},
        {"Esc", [&] { fixtures::pressKey(form->DBEdit1, Qt::Key_Escape); }},
        {"the close box", [&] { form->close(); }},
    };
    for (const auto& [road, leave] : roads) {
        SCOPED_TRACE(road);
        leave();
        const auto shown = take();
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown[0].kind, MessageKind::Warning);
        EXPECT_EQ(shown[0].caption, "VALIDANDO DADOS");
        EXPECT_EQ(shown[1].kind, MessageKind::Question);
        EXPECT_EQ(shown[1].text, kQuestion);
        expectTheEditStillTyped();
    }
    // Corrected, the same record is stored on the way out without a question.
    form->EditFormula->setFocus();
    fixtures::typeText(form->EditFormula, "Alfa Nova Comercial Ltda");
    form->BotSairFormulas->click();
    EXPECT_TRUE(take().empty());
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(stored("0001", "NOMEFANTASIA"), "Alfa Nova");
    EXPECT_EQ(stored("0001", "NOME"), "Alfa Nova Comercial Ltda");
}

TEST_F(Leaving, YesDiscardsTheEditAndLeaves) {
    typeARefusedEdit();
    messages.questionAnswer = true;
    form->BotSairFormulas->click();
    ASSERT_EQ(take().size(), 2u);
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(dm->Fornecedor.active());
    EXPECT_EQ(stored("0001", "NOMEFANTASIA"), "Alfa");
    EXPECT_EQ(stored("0001", "NOME"), "Alfa Comercial Ltda");
    EXPECT_FALSE(fs::exists(recoveryFile()));
}

TEST_F(Leaving, AnInsertedRecordLeftBlankIsAnEditToo) {
    form->DBNavigator4->button(widgets::NavigatorButton::Insert)->click();
    form->BotSairFormulas->click();
    const auto shown = take();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().kind, MessageKind::Question);
    EXPECT_EQ(dm->Fornecedor.state(), ds::DataSetState::Insert);
    EXPECT_TRUE(form->isVisible());
}

// ---- a termination signal ------------------------------------------------------------------

struct SignalLeaving : Leaving {
    app::TerminationSignals terminationSignals;
    void SetUp() override {
        Leaving::SetUp();
        QObject::connect(&terminationSignals, &app::TerminationSignals::received, form.get(), &app::TFormFormulas::leaveOnSignal);
    }
    // The signal as the system sends it; the window must be gone well within the system's patience.
    void send(int number) {
        ASSERT_EQ(std::raise(number), 0);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !form->isVisible(); }, 5000)) << "still open";
    }
};

TEST_F(SignalLeaving, AValidEditIsStoredAsBySair) {
    form->DBEdit1->setFocus();
    form->DBEdit1->selectAll();
    fixtures::typeText(form->DBEdit1, "Alfa Nova");
    send(SIGTERM);
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(stored("0001", "NOMEFANTASIA"), "Alfa Nova");
    EXPECT_FALSE(fs::exists(recoveryFile()));
}

TEST_F(SignalLeaving, ARefusedEditNotDiscardedGoesToTheRecoveryFile) {
    typeARefusedEdit();
    send(SIGINT);  // the question answered No, as when nobody answers it in time
    const auto shown = take();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].kind, MessageKind::Question);
    EXPECT_EQ(stored("0001", "NOMEFANTASIA"), "Alfa");
    const std::string kept = contents(recoveryFile());
    EXPECT_NE(kept.find("Usu\xE1rio: DEMO\n"), std::string::npos) << kept;
    EXPECT_NE(kept.find("  CODIGO: 0001\n  NOME: \n  NOMEFANTASIA: Alfa Nova\n"), std::string::npos) << kept;

    // The next start names it once, under a name of its own.
    const auto told = app::takeRecoveryFile(recoveryFile().parent_path());
    ASSERT_TRUE(told.has_value());
    EXPECT_EQ(contents(*told), kept);
    EXPECT_FALSE(fs::exists(recoveryFile()));
    EXPECT_FALSE(app::takeRecoveryFile(recoveryFile().parent_path()).has_value());
    EXPECT_NE(app::recoveryFileMessage(told->string()).find(told->string()), std::string::npos);
    fs::remove(*told);
}

// A link planted where the recovery file goes is not followed: its target keeps what it held, the
// error log names the file, and the next start names no link as a record of its own.
TEST_F(SignalLeaving, APlantedLinkForTheRecoveryFileIsRefused) {
    const fs::path target = fs::path(appData().path().toStdString()) / "alvo.txt";
    std::ofstream(target, std::ios::binary) << "alvo";
    fs::create_directories(recoveryFile().parent_path());
    fs::create_symlink(target, recoveryFile());
    typeARefusedEdit();
    send(SIGINT);
    EXPECT_EQ(contents(target), "alvo");
    const std::string log = contents(widgets::errorLog().file());
    EXPECT_NE(log.find("N\xE3o foi poss\xEDvel guardar em " + recoveryFile().string()), std::string::npos) << log;
    EXPECT_FALSE(app::takeRecoveryFile(recoveryFile().parent_path()).has_value());
    EXPECT_TRUE(fs::is_symlink(recoveryFile()));
    fs::remove(target);
}

TEST_F(SignalLeaving, ADiscardedEditLeavesNoFile) {
    typeARefusedEdit();
    messages.questionAnswer = true;
    send(SIGHUP);
    EXPECT_EQ(stored("0001", "NOMEFANTASIA"), "Alfa");
    EXPECT_FALSE(fs::exists(recoveryFile()));
}

TEST_F(SignalLeaving, ASignalDuringAHandlerWaitsForItToEnd) {
    typeARefusedEdit();
    // The signal arrives while a box of the store is up (a handler's own event loop).
    bool leftInside = false;
    QTimer::singleShot(0, [&] {
        std::raise(SIGTERM);
        QEventLoop inner;
        QTimer::singleShot(200, &inner, &QEventLoop::quit);
        inner.exec();
        leftInside = !form->isVisible();
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form->isVisible(); }, 5000));
    EXPECT_FALSE(leftInside);
}

}  // namespace
