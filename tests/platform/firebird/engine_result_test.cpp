// What Firebird 3.0.11 reports, met live on the embedded engine and through the test run's server:
// the disk of the database full, a lock wait the user cancelled, and an embedded database another
// program holds open.
#include "platform/firebird/connection.h"
#include "platform/firebird/error.h"
#include "platform/firebird/statement.h"
#include "platform/firebird/transaction.h"
#include "tests/support/engine_conditions.h"
#include "tests/support/test_database.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace quivanel::fb {
namespace {

using namespace std::chrono_literals;

TEST(EngineResult, AFullDiskIsToldApartAndNamesTheFile) {
    for (bool throughServer : {false, true}) {
        SCOPED_TRACE(throughServer ? "through the server" : "embedded");
        fixtures::TestDatabase db;
        fixtures::SmallDisk disk(db.folder());
        if (!disk.mounted()) GTEST_SKIP() << "this machine lets the test mount no tmpfs (it needs root)";
        const ConnectionSettings settings =
            throughServer ? fixtures::LoopbackServer::get().settingsFor(db.file()) : db.embeddedSettings();
        Connection connection(settings);
        connection.executeDirect("create table ENCHE (X varchar(8000))");
        try {
            // Text the engine's run-length compression cannot shrink: about 2 MB a statement.
            for (int i = 0; i < 20; ++i)
                connection.executeDirect("insert into ENCHE select rpad('', 8000, uuid_to_char(gen_uuid())) from rdb$types");
            ADD_FAILURE() << "40 MB stored on a disk of 4 MB";
        } catch (const Error& e) {
            EXPECT_EQ(e.kind(), ErrorKind::DiskFull) << e.what();
            EXPECT_EQ(e.file(), db.file().string());
        }
    }
}

// The server ends a statement waiting on a row when asked to, and says so: the attachment stays.
TEST(EngineResult, ALockWaitCancelledIsNoServerThatDidNotAnswer) {
    for (bool throughServer : {false, true}) {
        SCOPED_TRACE(throughServer ? "through the server" : "embedded");
        fixtures::TestDatabase db;
        db.runSql("insert into FORNECED (CODIGO, NOME) values ('0001', 'Alfa');\n");
        const ConnectionSettings settings =
            throughServer ? fixtures::LoopbackServer::get().settingsFor(db.file()) : db.embeddedSettings();
        Connection holder(settings), waiter(settings);
        Transaction holding = holder.startTransaction();
        Statement(holding, "update FORNECED set NOME = 'Alfa 1' where CODIGO = '0001'").execute();
        waiter.open();
        std::thread user([&] {
            std::this_thread::sleep_for(500ms);
            waiter.cancelOperation(false);
        });
        try {
            waiter.executeDirect("update FORNECED set NOME = 'Alfa 2' where CODIGO = '0001'");
            ADD_FAILURE() << "the wait was not cancelled";
        } catch (const Error& e) {
            EXPECT_EQ(e.kind(), ErrorKind::WaitCancelled) << e.what();
        }
        user.join();
        EXPECT_TRUE(waiter.connected());
        holding.rollback();
        EXPECT_NO_THROW(waiter.executeDirect("update FORNECED set NOME = 'Alfa 2' where CODIGO = '0001'"));
    }
}

TEST(EngineResult, AnEmbeddedDatabaseAnotherProgramHoldsIsInUse) {
    fixtures::TestDatabase db;
    fixtures::OtherProgram other(db.file());
    ASSERT_TRUE(other.holding()) << "isql did not open the database";
    Connection connection(db.embeddedSettings());
    try {
        connection.open();
        ADD_FAILURE() << "attached beside another program's engine";
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), ErrorKind::DatabaseInUse) << e.what();
    }
}

}  // namespace
}  // namespace quivanel::fb
