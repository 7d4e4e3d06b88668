// Every call that waits on the server passes the connection's gate, and a whole read passes it
// once, not once a row (the window's gate hops to another thread on each pass).
#include "platform/dataset/provider.h"
#include "platform/dataset/sql_query.h"
#include "platform/firebird/call_gate.h"
#include "platform/firebird/connection.h"
#include "platform/firebird/statement.h"
#include "platform/firebird/transaction.h"
#include "tests/support/test_database.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace quivanel {
namespace {

// Counts a pass before it runs the call, so a call that throws is counted too. The call runs on
// the calling thread, which lets a test read the count as soon as the step returns.
struct CountingGate : fb::CallGate {
    int passes = 0;
    void run(fb::Connection&, const std::function<void()>& call) override {
        ++passes;
        // A local object, so it lasts exactly as long as the call, even when the call throws.
        Inside inside;
        call();
    }
};

// The order of the members matters: the connection's settings come from db, and members are
// destroyed in reverse, so the connection goes while the gate it was given and the database still
// exist.
struct CallGateTest : ::testing::Test {
    CallGateTest() {
        std::string sql;
        // Codes '1001' to '1050': the 50 rows that the counts in the second test expect.
        for (int i = 1; i <= 50; ++i)
            sql += "insert into FORNECED (CODIGO) values ('" + std::to_string(1000 + i) + "');\n";
        db.runSql(sql);
        // Set before anything opens the connection, so that the attach is counted as well.
        connection.setGate(&gate);
    }
    fixtures::TestDatabase db;
    CountingGate gate;
    fb::Connection connection{db.embeddedSettings()};
};

TEST_F(CallGateTest, EveryBlockingCallPassesTheGate) {
    // Empty optionals shared by the steps below, which create, use and free them; the steps
    // therefore work only in the order of the array.
    std::optional<fb::Transaction> transaction;
    std::optional<fb::Statement> statement;
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"attach", [&] { connection.open(); }},
        {"start", [&] { transaction.emplace(connection); }},
        {"prepare", [&] { statement.emplace(*transaction, "select CODIGO from FORNECED"); }},
        {"execute", [&] { statement->execute(); }},
        {"fetch", [&] { statement->fetch(); }},
        {"free", [&] { statement.reset(); }},
        {"commit", [&] { transaction->commit(); }},
        {"rollback", [&] { fb::Transaction(connection).rollback(); }},
        {"detach", [&] { connection.close(); }},
    };
    for (const auto& [name, step] : steps) {
        // Only growth is checked, since a step may pass more than once: the rollback step first
        // starts a transaction of its own.
        const int before = gate.passes;
        step();
        EXPECT_GT(gate.passes, before) << name << " did not pass the gate";
    }
}

TEST_F(CallGateTest, AWholeReadOrDirectStatementPassesTheGateOnce) {
    // Opened outside the loop, so that the attach is not counted as part of the first read.
    connection.open();
    const std::pair<const char*, std::function<void()>> reads[] = {
        {"record set read",
         [&] {
             const ds::Provider provider(connection, "FORNECED", "CODIGO");
             EXPECT_EQ(provider.read("select CODIGO from FORNECED").rows.size(), 50u);
         }},
        {"query open",
         [&] {
             ds::SqlQuery query(connection);
             query.setSql("select CODIGO from FORNECED");
             query.open();
             EXPECT_EQ(query.rowCount(), 50u);
         }},
        {"direct statement", [&] { EXPECT_EQ(connection.executeDirect("update FORNECED set NOME = 'X'"), 50); }},
    };
    for (const auto& [name, read] : reads) {
        gate.passes = 0;
        read();
        // Exactly one, whatever the read does inside: a pass for each fetched row would give at
        // least 50.
        EXPECT_EQ(gate.passes, 1) << name;
    }
}

}  // namespace
}  // namespace quivanel
