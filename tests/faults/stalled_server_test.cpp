// A store meets a server that does not answer: the window keeps painting, after about 3 s the
// notice offers "Cancelar", and cancelling gives the record back in editing with everything
// typed, the store's transaction rolled back and one message; once the server answers again the
// same store goes through.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/dataset/client_data_set.h"
#include "platform/firebird/connection.h"
#include "platform/firebird/error.h"
#include "platform/firebird/statement.h"
#include "platform/firebird/transaction.h"
#include "platform/text/cp1252.h"
#include "platform/widgets/db_edit.h"
#include "platform/widgets/db_navigator.h"
#include "platform/widgets/server_wait_notice.h"
#include "tests/faults/private_server.h"
#include "tests/faults/server_form.h"

using namespace quivanel;
using namespace std::chrono_literals;
using widgets::MessageKind;

namespace {

constexpr const char* kNoAnswer = "O servidor do banco de dados n\xE3o respondeu e a opera\xE7\xE3o foi cancelada.";
constexpr const char* kWaitCancelled =
    "Outra esta\xE7\xE3o est\xE1 alterando este fornecedor, e a espera por ela foi cancelada (o servidor do banco "
    "de dados respondeu).";

// Plays the user while a store waits: counts the paintings of a widget of the window and presses
// "Cancelar" on the notice once it shows. Should the window hang instead, a watchdog thread calls
// `giveUp` after 30 s, which lets the wait end so that the test fails instead of hanging.
class WaitingUser : public QObject {
public:
    WaitingUser(QWidget* painted, std::function<void()> giveUp) : painted_(painted), giveUp_(std::move(giveUp)) {
        painted_->installEventFilter(this);
        QObject::connect(&look_, &QTimer::timeout, this, [this] { look(); });
        look_.start(50);
        watchdog_ = std::thread([this] {
            std::unique_lock lock(mutex_);
            if (!done_.wait_for(lock, 30s, [this] { return finished_; })) giveUp_();
        });
    }
    ~WaitingUser() override {
        {
            std::lock_guard lock(mutex_);
            finished_ = true;
        }
        done_.notify_one();
        watchdog_.join();
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paintings;
        return false;
    }

    int paintings = 0;
    int notices = 0;  // notices cancelled
    QString noticeText;
    bool noticeModal = false;

private:
    void look() {
        painted_->update();
        bool shown = false;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* notice = qobject_cast<widgets::ServerWaitNotice*>(w);
            if (!notice || !notice->isVisible()) continue;
            shown = true;
            if (std::exchange(noticeUp_, true)) continue;  // cancelled already, not yet gone
            if (notices++ == 0) {
                noticeText = notice->text();
                noticeModal = notice->isModal();
            }
            notice->cancelButton()->click();
        }
        noticeUp_ = shown;
    }
    QWidget* painted_;
    bool noticeUp_ = false;
    std::function<void()> giveUp_;
    QTimer look_;
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    std::thread watchdog_;
};

// Alfa on the server; the window signed in with Alfa's legal name being changed.
struct StalledServer : fixtures::ServerForm {
    static inline std::unique_ptr<fixtures::PrivateServer> privateServer;
    static void SetUpTestSuite() { privateServer = std::make_unique<fixtures::PrivateServer>(); }
    static void TearDownTestSuite() { privateServer.reset(); }

    void SetUp() override {
        seedSuppliers("insert into FORNECED (CODIGO, NOME, NOMEFANTASIA) values ('0001', 'Alfa Comercial', 'Alfa');\n");
        useServer(privateServer->address());
        startSignedIn();
        form->EditFormula->setFocus();
        form->EditFormula->selectAll();
        fixtures::typeText(form->EditFormula, "Alfa Distribuidora");
        ASSERT_EQ(dm->Fornecedor.state(), ds::DataSetState::Edit);
    }
    void TearDown() override { privateServer->resume(); }

    void store() { form->DBNavigator4->button(widgets::NavigatorButton::Post)->click(); }
    std::string storedName() { return queryOne("select NOME from FORNECED where CODIGO = '0001'"); }
};

TEST_F(StalledServer, CancelledStoreKeepsTheEditRollsBackAndGoesThroughOnceTheServerAnswers) {
    // The record has passed its checks; the server stalls just before the supplier is written.
    bool paused = false;
    dm->DS_Forneced.subscribe([&](ds::DataEvent event, const std::string&) {
        if (event == ds::DataEvent::StateChanged && dm->Fornecedor.state() == ds::DataSetState::Browse && !paused) {
            paused = true;
            privateServer->pause();
        }
    });
    {
        WaitingUser user(form->EditFormula, [] { privateServer->resume(); });
        store();
        ASSERT_TRUE(paused);
        EXPECT_EQ(user.noticeText, text::fromCp1252("Aguardando resposta do servidor\x85"));
        EXPECT_TRUE(user.noticeModal);
        EXPECT_GT(user.paintings, 0) << "the window did not paint while it waited";
    }
    const auto shown = take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, MessageKind::ErrorReport);
    EXPECT_TRUE(shown[0].text.starts_with(kNoAnswer)) << shown[0].text;
    EXPECT_EQ(dm->Fornecedor.state(), ds::DataSetState::Edit);
    EXPECT_FALSE(dm->Fornecedor.hasPendingChanges());
    EXPECT_EQ(form->EditFormula->text(), QStringLiteral("Alfa Distribuidora"));
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<widgets::ServerWaitNotice*>(w) && w->isVisible()) << "the notice stayed up";

    privateServer->resume();
    EXPECT_EQ(storedName(), "Alfa Comercial") << "the cancelled store's transaction was not rolled back";
    store();
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(dm->Fornecedor.state(), ds::DataSetState::Browse);
    EXPECT_EQ(storedName(), "Alfa Distribuidora");
}

// The server answers but the store waits on a row another workstation holds: "Cancelar" cancels
// the statement on the server, the user hears that another workstation is changing the supplier
// (not that the server did not answer), and the attachment stays usable.
TEST_F(StalledServer, CancelledLockWaitRollsBackAndTheConnectionGoesOn) {
    fb::Connection other(workstationSettings());
    fb::Transaction holding = other.startTransaction();
    fb::Statement(holding, "update FORNECED set TEL = '5555-0000' where CODIGO = '0001'").execute();
    {
        WaitingUser user(form->EditFormula, [&] { holding.rollback(); });
        store();
        EXPECT_FALSE(user.noticeText.isEmpty()) << "no notice while the store waited";
    }
    const auto shown = take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].text.starts_with(kWaitCancelled)) << shown[0].text;
    EXPECT_EQ(dm->Fornecedor.state(), ds::DataSetState::Edit);
    EXPECT_EQ(form->EditFormula->text(), QStringLiteral("Alfa Distribuidora"));
    EXPECT_TRUE(dm->SQLConnection1.connected()) << "a cancelled statement must not cost the attachment";

    holding.commit();
    EXPECT_EQ(storedName(), "Alfa Comercial");
    store();
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(storedName(), "Alfa Distribuidora");
    EXPECT_EQ(queryOne("select TEL from FORNECED where CODIGO = '0001'"), "5555-0000");
}

// The wait is on a row of one of the five tables while the new trade name is carried over: the
// cancel ends the whole store with the same one message, not a list of tables that refused it.
TEST_F(StalledServer, CancelledWaitInThePropagationIsOneMessage) {
    fb::Connection other(workstationSettings());
    other.executeDirect("insert into NFISCAL (NUMERO, FORNECEDOR) values (1, 'Alfa')");
    fb::Transaction holding = other.startTransaction();
    fb::Statement(holding, "update NFISCAL set FORNECEDOR = 'Alfa' where NUMERO = 1").execute();
    form->DBEdit1->setFocus();
    form->DBEdit1->selectAll();
    fixtures::typeText(form->DBEdit1, "Alfa Nova");
    {
        WaitingUser user(form->EditFormula, [&] { holding.rollback(); });
        store();
        EXPECT_FALSE(user.noticeText.isEmpty()) << "no notice while the store waited";
    }
    const auto shown = take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, MessageKind::ErrorReport);
    EXPECT_TRUE(shown[0].text.starts_with(kWaitCancelled)) << shown[0].text;
    EXPECT_EQ(dm->Fornecedor.state(), ds::DataSetState::Edit);
    holding.rollback();
    EXPECT_EQ(queryOne("select FORNECEDOR from NFISCAL where NUMERO = 1"), "Alfa");
    EXPECT_EQ(queryOne("select NOMEFANTASIA from FORNECED where CODIGO = '0001'"), "Alfa");
}

// An attachment cannot be cancelled: attaching to a server that accepts the network connection
// but does not answer gives up by itself.
TEST_F(StalledServer, AttachingToAStalledServerGivesUp) {
    fb::ConnectionSettings settings = workstationSettings();
    settings.connectTimeoutSeconds = 1;
    fb::Connection connection(settings);
    privateServer->pause();
    try {
        connection.open();
        ADD_FAILURE() << "attached to a stopped server";
    } catch (const fb::Error& e) {
        EXPECT_EQ(e.kind(), fb::ErrorKind::Unavailable) << e.what();
    }
    privateServer->resume();
    EXPECT_NO_THROW(connection.open());
}

// "Formatar Nomes" meets the stalled server, when a supplier is written or when the batch's last
// transaction is committed: the user cancels one notice and hears once that the server did not
// answer, and the batch goes through once the server answers.
TEST_F(StalledServer, CancelledBatchSaysOnceThatTheServerDidNotAnswer) {
    struct Case {
        const char* situation;
        int stalledAtStore;  // the server stalls once this store passed its checks
    };
    // Beta needs no formatting: after its checks, the next call is the commit.
    for (const Case& c : {Case{"writing Alfa", 1}, Case{"committing", 2}}) {
        SCOPED_TRACE(c.situation);
        if (dm->Fornecedor.editing()) dm->Fornecedor.cancel();
        fb::Connection other(workstationSettings());
        other.executeDirect("update FORNECED set NOME = 'ALFA COMERCIAL' where CODIGO = '0001'");
        other.executeDirect("update or insert into FORNECED (CODIGO, NOME, NOMEFANTASIA) values ('0002', "
                            "'Beta Ltda', 'Beta') matching (CODIGO)");
        other.close();
        dm->Fornecedor.refresh();
        int stores = 0;
        const int ticket = dm->DS_Forneced.subscribe([&](ds::DataEvent event, const std::string&) {
            if (event == ds::DataEvent::StateChanged && dm->Fornecedor.state() == ds::DataSetState::Browse &&
                ++stores == c.stalledAtStore)
                privateServer->pause();
        });
        {
            WaitingUser user(form->EditFormula, [] { privateServer->resume(); });
            form->BitBtn2->click();
            EXPECT_EQ(user.notices, 1);
        }
        dm->DS_Forneced.unsubscribe(ticket);
        ASSERT_GE(stores, c.stalledAtStore);
        const auto shown = take();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].kind, MessageKind::ErrorReport);
        EXPECT_TRUE(shown[0].text.starts_with(kNoAnswer)) << text::fromCp1252(shown[0].text).toStdString();
        EXPECT_FALSE(form->PainelProgresso->isVisible());

        privateServer->resume();
        if (dm->Fornecedor.editing()) form->DBNavigator4->button(widgets::NavigatorButton::Cancel)->click();
        EXPECT_TRUE(take().empty());
        form->BitBtn2->click();
        const auto again = take();
        ASSERT_EQ(again.size(), 1u);
        EXPECT_EQ(again[0].text, "Pronto");
        EXPECT_EQ(storedName(), "Alfa Comercial");
    }
}

}  // namespace
