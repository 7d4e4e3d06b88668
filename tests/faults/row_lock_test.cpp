// Another workstation holds an uncommitted update of the supplier being stored: the store waits
// for it, goes through when the other rolls back, and is refused with the update conflict when
// the other commits, with everything typed kept.
#include <QToolButton>
#include <chrono>
#include <future>
#include <thread>

#include "platform/dataset/client_data_set.h"
#include "platform/firebird/connection.h"
#include "platform/firebird/statement.h"
#include "platform/firebird/transaction.h"
#include "platform/widgets/db_edit.h"
#include "platform/widgets/db_navigator.h"
#include "tests/faults/server_form.h"

using namespace quivanel;
using namespace std::chrono_literals;

namespace {

enum class OtherEnds { RollsBack, Commits };

// What the other workstation holds, and how the program's statement that waits for it begins.
struct Hold {
    const char* update;
    const char* waiting;
};
constexpr Hold kSupplierRow{"update FORNECED set TEL = '5555-0000' where CODIGO = '0001'", "update FORNECED"};

// The other workstation: updates the row, tells when it holds it, waits until the update of the
// attachment `waiter` is stuck on that row, then ends its transaction as told.
class OtherWorkstation {
public:
    OtherWorkstation(const fb::ConnectionSettings& settings, std::int64_t waiter, OtherEnds end,
                     Hold hold = kSupplierRow)
        : thread_([this, settings, waiter, end, hold] { run(settings, waiter, end, hold); }) {}
    ~OtherWorkstation() {
        if (thread_.joinable()) thread_.join();
    }

    std::future<void> holding() { return held_.get_future(); }
    // After the thread ended: whether the store was seen waiting before the other let go.
    bool sawTheStoreWaiting() {
        thread_.join();
        return sawWaiting_;
    }

private:
    void run(const fb::ConnectionSettings& settings, std::int64_t waiter, OtherEnds end, Hold hold) {
        try {
            fb::Connection connection(settings), monitor(settings);
            fb::Transaction held = connection.startTransaction();
            fb::Statement(held, hold.update).execute();
            held_.set_value();
            for (auto deadline = std::chrono::steady_clock::now() + 20s; !sawWaiting_;) {
                if (std::chrono::steady_clock::now() > deadline) break;
                std::this_thread::sleep_for(20ms);
                // Each look needs a transaction of its own: the monitoring tables are a snapshot.
                fb::Transaction look = monitor.startTransaction();
                fb::Statement active(
                    look,
                    "select count(*) from MON$STATEMENTS where MON$ATTACHMENT_ID = ? and MON$STATE = 1 "
                    "and MON$SQL_TEXT starting with ?");
                active.execute({waiter, std::string(hold.waiting)});
                sawWaiting_ = active.fetch() && std::get<std::int64_t>(active.value(0)) > 0;
            }
            end == OtherEnds::Commits ? held.commit() : held.rollback();
        } catch (...) {
            held_.set_exception(std::current_exception());
        }
    }

    std::promise<void> held_;
    bool sawWaiting_ = false;
    std::thread thread_;
};

struct HeldByAnother : fixtures::ServerForm {
    void SetUp() override {
        seedSuppliers(
            "insert into FORNECED (CODIGO, NOME, NOMEFANTASIA) values ('0001', 'Alfa Comercial Ltda', 'Alfa');\n"
            "insert into NFISCAL (NUMERO, FORNECEDOR) values (1, 'Alfa');\n");
        useServer(fixtures::LoopbackServer::get());
        startSignedIn();
    }
    std::int64_t programAttachment() {
        dm->SQLQuery1.close();
        dm->SQLQuery1.setSql("select current_connection as ID from rdb$database");
        dm->SQLQuery1.open();
        const auto id = std::get<std::int64_t>(dm->SQLQuery1.field("ID"));
        dm->SQLQuery1.close();
        return id;
    }
};

struct RowHeldByAnother : HeldByAnother, ::testing::WithParamInterface<OtherEnds> {};

TEST_P(RowHeldByAnother, StoreWaitsThenFollowsHowTheOtherEnds) {
    const bool otherCommits = GetParam() == OtherEnds::Commits;
    form->EditFormula->setFocus();
    form->EditFormula->selectAll();
    fixtures::typeText(form->EditFormula, "Alfa Distribuidora Ltda");

    OtherWorkstation other(workstationSettings(), programAttachment(), GetParam());
    other.holding().get();
    form->DBNavigator4->button(widgets::NavigatorButton::Post)->click();
    EXPECT_TRUE(other.sawTheStoreWaiting());

    const auto shown = take();
    EXPECT_FALSE(dm->Fornecedor.hasPendingChanges());
    if (otherCommits) {
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].kind, widgets::MessageKind::ErrorReport);
        EXPECT_TRUE(shown[0].text.starts_with("O registro foi alterado por outro usu\xE1rio")) << shown[0].text;
        EXPECT_EQ(dm->Fornecedor.state(), ds::DataSetState::Edit);
        EXPECT_EQ(form->EditFormula->text(), QStringLiteral("Alfa Distribuidora Ltda"));
        EXPECT_EQ(queryOne("select NOME from FORNECED where CODIGO = '0001'"), "Alfa Comercial Ltda");
        EXPECT_EQ(queryOne("select TEL from FORNECED where CODIGO = '0001'"), "5555-0000");
    } else {
        EXPECT_TRUE(shown.empty());
        EXPECT_EQ(dm->Fornecedor.state(), ds::DataSetState::Browse);
        EXPECT_EQ(queryOne("select NOME from FORNECED where CODIGO = '0001'"), "Alfa Distribuidora Ltda");
        EXPECT_EQ(queryOne("select TEL from FORNECED where CODIGO = '0001'"), "<null>");
    }
}

INSTANTIATE_TEST_SUITE_P(, RowHeldByAnother, ::testing::Values(OtherEnds::RollsBack, OtherEnds::Commits),
                         [](const auto& info) {
                             return info.param == OtherEnds::Commits ? "OtherCommits" : "OtherRollsBack";
                         });

// A merge on another workstation holds the rows recorded under the supplier's trade name and then
// commits: the rename waiting to carry its name into them is told that another workstation was
// changing the supplier, not that a table refused the name, and nothing of it is stored.
TEST_F(HeldByAnother, RenameWhileAMergeHoldsTheRowsUnderItsNameSaysAnotherIsChangingIt) {
    form->DBEdit1->setFocus();
    form->DBEdit1->selectAll();
    fixtures::typeText(form->DBEdit1, "Alfa Nova");

    OtherWorkstation merge(workstationSettings(), programAttachment(), OtherEnds::Commits,
                           {"update NFISCAL set FORNECEDOR = 'Beta' where NUMERO = 1", "update NFISCAL"});
    merge.holding().get();
    form->DBNavigator4->button(widgets::NavigatorButton::Post)->click();
    EXPECT_TRUE(merge.sawTheStoreWaiting());

    const auto shown = take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, widgets::MessageKind::ErrorReport);
    EXPECT_TRUE(shown[0].text.starts_with("O registro foi alterado por outro usu\xE1rio")) << shown[0].text;
    EXPECT_EQ(dm->Fornecedor.state(), ds::DataSetState::Edit);
    EXPECT_EQ(form->DBEdit1->text(), QStringLiteral("Alfa Nova"));
    EXPECT_EQ(queryOne("select NOMEFANTASIA from FORNECED where CODIGO = '0001'"), "Alfa");
    EXPECT_EQ(supplierNamesOf("NFISCAL"), "Beta");
}

}  // namespace
