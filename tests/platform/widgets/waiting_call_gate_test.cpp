// The window's connection gate: it returns only once its call has ended, a call started by an
// event handled during a wait never runs beside the one waited for, and a grid painting from a
// record set during a long re-read reads nothing the worker writes (the ThreadSanitizer step of
// the test command runs these).
#include "platform/firebird/statement.h"
#include "platform/firebird/transaction.h"
#include "platform/widgets/db_grid.h"
#include "platform/widgets/waiting_call_gate.h"
#include "tests/platform/widgets/widgets_fixture.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <thread>

using namespace quivanel;
using namespace quivanel::widgets;
using namespace quivanel::widgets::testing;
using namespace std::chrono_literals;

namespace {

// A call of a gate that lasts `length`, counting the calls running at once.
struct TimedCalls {
    std::atomic<int> running{0};
    std::atomic<int> mostAtOnce{0};
    std::atomic<bool> onWindowThread{false};

    void call(std::chrono::milliseconds length) {
        mostAtOnce = std::max(mostAtOnce.load(), ++running);
        if (QThread::currentThread() == qApp->thread()) onWindowThread = true;
        std::this_thread::sleep_for(length);
        --running;
    }
};

struct WaitingCallGateTest : ::testing::Test {
    ReportingApplication& app = application();
    fb::Connection connection;  // never attached: the calls here only wait
    WaitingCallGate gate{30s};
    TimedCalls calls;

    // Runs `body` from the application's own event loop, as the program's calls run.
    void fromTheEventLoop(const std::function<void()>& body) {
        QTimer::singleShot(0, &app, [&] {
            body();
            QCoreApplication::exit();
        });
        QCoreApplication::exec();
    }
};

TEST_F(WaitingCallGateTest, AQuitAskedForDuringAWaitDoesNotEndItBeforeTheCall) {
    bool endedWhenReturned = false;
    fromTheEventLoop([&] {
        QTimer::singleShot(30ms, &app, [] { QCoreApplication::exit(); });
        std::atomic<bool> ended = false;
        gate.run(connection, [&] {
            calls.call(300ms);
            ended = true;
        });
        endedWhenReturned = ended;
        // A quit asked for earlier ends no later wait either.
        gate.run(connection, [&] { calls.call(100ms); });
        EXPECT_EQ(calls.running, 0);
    });
    EXPECT_TRUE(endedWhenReturned) << "the gate returned while its call still ran";
}

TEST_F(WaitingCallGateTest, ACallStartedDuringAWaitRunsAfterTheCallWaitedForNeverBesideIt) {
    bool secondRan = false;
    fromTheEventLoop([&] {
        // What a timer, a socket or a signal's handler may start while the window waits.
        QTimer::singleShot(50ms, &app, [&] {
            gate.run(connection, [&] { calls.call(50ms); });
            secondRan = true;
        });
        gate.run(connection, [&] { calls.call(300ms); });
    });
    EXPECT_TRUE(secondRan);
    EXPECT_EQ(calls.mostAtOnce, 1) << "two calls ran on the attachment at once";
    EXPECT_FALSE(calls.onWindowThread) << "a call ran on the window thread";
}

TEST_F(WaitingCallGateTest, AnotherThreadsCallWaitsForTheWorkersCall) {
    fromTheEventLoop([&] {
        std::thread other;
        QTimer::singleShot(50ms, &app, [&] { other = std::thread([&] { gate.run(connection, [&] { calls.call(50ms); }); }); });
        gate.run(connection, [&] { calls.call(300ms); });
        EXPECT_TRUE(other.joinable()) << "the other thread did not start during the wait";
        if (other.joinable()) other.join();
    });
    EXPECT_EQ(calls.mostAtOnce, 1);
}

// The server is slow to answer every call of the re-read: the grid paints all the while.
struct SlowGate : WaitingCallGate {
    SlowGate() : WaitingCallGate(30s) {}
    void run(fb::Connection& connection, const std::function<void()>& call) override {
        WaitingCallGate::run(connection, [&] {
            std::this_thread::sleep_for(150ms);
            call();
        });
    }
};

struct PaintingGridDuringAReread : SupplierSet {
    static constexpr int kSuppliers = 5000;
    DBGrid grid;
    SlowGate gate;
    QTimer painter;
    int paintings = 0;

    void SetUp() override {
        SupplierSet::SetUp();
        {
            fb::Transaction t = connection.startTransaction();
            fb::Statement insert(t, "insert into FORNECED (CODIGO, NOME, NOMEFANTASIA) values (?, ?, ?)");
            for (int i = 1; i <= kSuppliers; ++i) {
                const std::string code = std::to_string(10000 + i).substr(1);
                insert.execute({code, "Fornecedor " + code, "F" + code});
            }
            t.commit();
        }
        grid.bind(&source);
        grid.setColumns({{"CODIGO", "C\xF3" "digo", 60}, {"NOME", "Raz\xE3o Social", 300}});
        set.open();
        grid.resize(500, 400);
        showActive(grid);
        connection.setGate(&gate);
        QObject::connect(&painter, &QTimer::timeout, &grid, [this] {
            grid.viewport()->repaint();
            ++paintings;
        });
        painter.start(1);
    }
    void TearDown() override {
        painter.stop();
        connection.setGate(nullptr);
        SupplierSet::TearDown();
    }
    QString shown(int row, int column) {
        auto& model = *grid.recordSetModel();
        return model.data(model.index(row, column), Qt::DisplayRole).toString();
    }
};

TEST_F(PaintingGridDuringAReread, AWholeReadAndAMergedOneChangeTheCacheOnlyOnTheWindowThread) {
    // Every row written since the last read: the re-read reads the table whole.
    db.runSql("update FORNECED set NOME = 'Outro ' || CODIGO;\n");
    paintings = 0;
    set.refresh();
    EXPECT_GT(paintings, 10) << "the grid did not paint during the re-read";
    EXPECT_EQ(shown(0, 1), "Outro 0001");
    EXPECT_EQ(shown(kSuppliers - 1, 1), QString("Outro %1").arg(kSuppliers));

    // One row written and one inserted: merged into the cache.
    db.runSql("update FORNECED set NOME = 'Mudado' where CODIGO = '0002';\n"
              "insert into FORNECED (CODIGO, NOME, NOMEFANTASIA) values ('9999', 'Novo', 'F0000');\n");
    paintings = 0;
    set.refresh();
    EXPECT_GT(paintings, 10);
    EXPECT_EQ(grid.recordSetModel()->rowCount(), kSuppliers + 1);
    EXPECT_EQ(shown(0, 0), "9999");  // at its place in the trade-name order
    EXPECT_EQ(shown(2, 1), "Mudado");
}

}  // namespace
